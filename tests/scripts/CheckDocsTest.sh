#!/usr/bin/env bash
# scripts/check-docs.sh over a small repository: names and links that do not match the tree are
# caught and placed; what exists, placeholders, code blocks and the lead's list pass.
set -uo pipefail

script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-docs.sh"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failed=0

# case: name | expected exit | page | text
cases=(
  "a folder that is not there|1|README.md|- \`engine/web/\` — the web backend"
  "a file that is not there|1|docs/ARCHITECTURE.md|see \`engine/core/Engine.h\`"
  "a link that does not open|1|docs/ARCHITECTURE.md|[the engine](../engine/runtime/Gone.h)"
  "a link above the repository|1|README.md|See [the design](../DESIGN.md)."
  "a web address|1|README.md|[SDL](https://www.libsdl.org/)"
  "an absolute link|1|docs/ARCHITECTURE.md|[x](/etc/hostname)"
  "folders, files and links that exist|0|docs/ARCHITECTURE.md|\`engine/core/\`, \`engine/core/Scene.h\`, [Scene](../engine/core/Scene.h#L3), [up](#layers)"
  "a placeholder and what the build makes|0|README.md|\`engine/platform/<backend>/\` and \`build/release/assets/\`"
)

for c in "${cases[@]}"; do
  IFS='|' read -r name expected page text <<<"$c"
  tree="$scratch/repo"
  rm -rf "$tree" "$scratch/DESIGN.md"
  mkdir -p "$tree/engine/core" "$tree/docs"
  : >"$tree/engine/core/Scene.h"
  : >"$scratch/DESIGN.md"
  printf '# Snowlark\n\nSee [the map](docs/ARCHITECTURE.md).\n' >"$tree/README.md"
  printf '# Map\n\n```text\n`engine/gone/` in a code block\n```\n' >"$tree/docs/ARCHITECTURE.md"
  printf '%s\n\n## For the lead: sections to extend\n\n- `sdk/` when it comes\n' "$text" >>"$tree/$page"
  output="$(bash "$script" "$tree" 2>&1)"
  code=$?
  line="$(grep -nF -- "$text" "$tree/$page" | head -1 | cut -d: -f1)"
  if [ "$code" -ne "$expected" ]; then
    echo "FAIL: $name: exit $code, expected $expected" >&2
    echo "$output" >&2
    failed=1
  elif [ "$expected" -ne 0 ] && ! grep -q "$page:$line:" <<<"$output"; then
    echo "FAIL: $name: the message does not name $page:$line" >&2
    echo "$output" >&2
    failed=1
  fi
done

[ "$failed" -eq 0 ] && echo "every case of the documentation check holds"
exit "$failed"
