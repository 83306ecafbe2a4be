#!/bin/sh
# Stands in for a downloaded installer: records how many arguments it got and each of them in the
# file the test names, written whole before the test can see it.
{ echo "$#"; printf '%s\n' "$@"; } > "$SKYRIG_TEST_MARKER.part" && mv "$SKYRIG_TEST_MARKER.part" "$SKYRIG_TEST_MARKER"
