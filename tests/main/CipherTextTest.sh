#!/usr/bin/env bash
# The save file's key and IV are settings compiled into the program, but their text does not
# stand whole in it, where reading the file's strings would find it: the key is built in code.
# The values are read from the generated settings header and never printed.
#
# Usage: CipherTextTest.sh PROGRAM BuildSettings.h
set -euo pipefail

program="$1"
header="$2"
failures=0
for name in SaveAesKey SaveAesIV; do
  value="$(sed -n "s/.*${name}\[\] = \"\([^\"]*\)\".*/\1/p" "$header")"
  if [ "${#value}" -ne 16 ]; then
    echo "CipherTextTest: $header has no 16-character $name" >&2
    exit 2
  fi
  if grep -qaF -- "$value" "$program"; then
    echo "CipherTextTest: $program holds the save file's $name as whole text" >&2
    failures=$((failures + 1))
  fi
done
# The check itself finds a whole value: the header holds both.
if ! grep -qaF -- "$(sed -n 's/.*SaveAesKey\[\] = "\([^"]*\)".*/\1/p' "$header")" "$header"; then
  echo "CipherTextTest: the search does not find what it looks for" >&2
  exit 2
fi
[ "$failures" -eq 0 ]
