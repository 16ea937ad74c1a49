#!/usr/bin/env bash
# The README and the pages under docs/ against the tree:
#   - every path they name in backticks (`engine/core/`, `main/main.cpp`) exists: a name ending in
#     "/" as a folder, a name with a file extension as a file;
#   - every Markdown link [text](target) that is not an #anchor opens a file or folder inside the
#     repository; nothing links outside it (no web addresses, no "../" above the root).
# Names with a placeholder (`engine/platform/<backend>/`) and what the build makes (`build/`,
# `out/`) are not looked up. A page's section "## For the lead: sections to extend" lists work
# still to come and is not checked.
#
# Usage: scripts/check-docs.sh [ROOT]   (ROOT defaults to the repository)
set -euo pipefail

root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
root="$(pwd -P)"

pages=()
[ -f README.md ] && pages+=(README.md)
if [ -d docs ]; then
  while IFS= read -r page; do pages+=("$page"); done < <(find docs -name '*.md' | LC_ALL=C sort)
fi
failures=0

fail() {
  echo "check-docs: $1:$2: $3" >&2
  failures=$((failures + 1))
}

for page in "${pages[@]}"; do
  dir="$(dirname "$page")"
  number=0
  fenced=0
  while IFS= read -r text || [ -n "$text" ]; do
    number=$((number + 1))
    [[ "$text" == '## For the lead: sections to extend'* ]] && break
    if [[ "$text" == '```'* ]]; then
      fenced=$((1 - fenced))
      continue
    fi
    [ "$fenced" -eq 1 ] && continue

    # Paths in backticks.
    rest="$text"
    while [[ "$rest" =~ \`([^\`]+)\`(.*) ]]; do
      name="${BASH_REMATCH[1]}"
      rest="${BASH_REMATCH[2]}"
      [[ "$name" == */* && "$name" =~ ^[A-Za-z0-9_./-]+$ ]] || continue
      [[ "$name" == build/* || "$name" == out/* ]] && continue
      if [[ "$name" == */ ]]; then
        [ -d "$name" ] || fail "$page" "$number" "no folder $name"
      elif [[ "$name" =~ \.[A-Za-z]+$ ]]; then
        [ -e "$name" ] || fail "$page" "$number" "no file $name"
      fi
    done

    # Markdown links.
    rest="$text"
    while [[ "$rest" =~ \]\(([^\)[:space:]]+)\)(.*) ]]; do
      target="${BASH_REMATCH[1]}"
      rest="${BASH_REMATCH[2]}"
      [[ "$target" == '#'* ]] && continue
      if [[ "$target" =~ ^[A-Za-z][A-Za-z0-9+.-]*: ]]; then
        fail "$page" "$number" "links outside the repository: $target"
        continue
      fi
      path="${target%%#*}"
      if [[ "$path" == /* ]]; then
        fail "$page" "$number" "an absolute link: $target"
        continue
      fi
      if [ ! -e "$dir/$path" ]; then
        fail "$page" "$number" "the link does not open: $target"
        continue
      fi
      resolved="$(cd "$(dirname "$dir/$path")" && pwd -P)"
      [[ "$resolved" == "$root" || "$resolved" == "$root"/* ]] ||
        fail "$page" "$number" "links outside the repository: $target"
    done
  done <"$page"
done

if [ "$failures" -gt 0 ]; then
  echo "check-docs: $failures name(s) or link(s) do not match the tree" >&2
  exit 1
fi
echo "check-docs: ${#pages[@]} page(s) match the tree"
