#!/bin/sh
# run-isolated.sh HOME_DIR PROGRAM [ARG...]: runs a test with a fresh, empty home and XDG folders.
set -e
home=$1
shift
rm -rf "$home"
mkdir -p "$home/config" "$home/data" "$home/cache" "$home/runtime"
chmod 700 "$home/runtime"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" TMPDIR="$home"
exec "$@"
