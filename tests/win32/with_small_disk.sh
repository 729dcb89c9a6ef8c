#!/bin/sh
# Runs a command with LISTOK_TEST_SMALL_DISK naming the folder of a small
# file system of its own (a tmpfs of SIZE bytes), which is unmounted when the
# command ends. Only root can mount one: elsewhere the command runs without
# the variable, and the tests that need the disk skip.
# Usage: with_small_disk.sh SIZE COMMAND...
size=$1
shift
folder=$(mktemp -d "${TMPDIR:-/tmp}/listok-small-disk-XXXXXX") || exit 1
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o "size=$size" tmpfs "$folder" 2>/dev/null; then
    LISTOK_TEST_SMALL_DISK=$folder "$@"
    status=$?
    umount -l "$folder"
else
    "$@"
    status=$?
fi
rmdir "$folder"
exit $status
