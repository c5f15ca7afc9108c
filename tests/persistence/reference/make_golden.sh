#!/bin/sh
# Rewrites the golden save files under tests/persistence/golden/ with the .NET reference
# serializer (Debian package mono-devel): reference/ from the C# classes as they are,
# variant/ from the build with private base fields and Int32 mission enumerations.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
golden="$here/../golden"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for flavour in reference variant; do
    define=""
    [ "$flavour" = variant ] && define="-define:VARIANT"
    mkdir -p "$work/$flavour"
    # The assembly must be named Slopes in both builds.
    mcs -nologo -warnaserror+ $define -out:"$work/$flavour/Slopes.exe" "$here/Slopes.cs"
    rm -rf "${golden:?}/$flavour"
    mkdir -p "$golden/$flavour"
    mono "$work/$flavour/Slopes.exe" write "$golden/$flavour"
done

# Both builds hold the same values; the reference dumps serve for both.
for dump in "$golden"/variant/*.txt; do
    cmp -s "$dump" "$golden/reference/$(basename "$dump")" || { echo "variant differs: $dump" >&2; exit 1; }
    rm "$dump"
done
echo "golden files written to $golden"
