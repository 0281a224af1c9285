#!/usr/bin/env bash
# Installs the build into a scratch prefix and starts the installed program
# with a bare environment: it must find its own shared library and help.
# Usage: installed_program.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
program="$prefix/bin/tracora"
version=$(env -i HOME="$prefix" PATH=/usr/bin:/bin "$program" --version)
case "$version" in
  "tracora "*) ;;
  *) echo "the installed program did not start: $version" >&2; exit 1 ;;
esac
help=$(find "$prefix" -path '*/tracora/help/lumicall.html' | head -n 1)
if [ -z "$help" ]; then
  echo "the Lumicall help page is not installed" >&2
  exit 1
fi
echo "installed program: $version"
