#!/bin/sh
# SPDX-License-Identifier: MIT
# A run stopped by a signal in the middle: the exit status is 128 + signal, no hidden temporary
# file is left, and every page that is there is complete.
# Usage: signal_stop.sh CLI SCRATCH SIGNAL-NAME SIGNAL-NUMBER
set -u
cli=$1 dir=$2 signal=$3 number=$4
rm -rf "$dir" && mkdir -p "$dir/pics" "$dir/config" || exit 1
i=0
while [ $i -lt 5000 ]; do
    : >"$dir/pics/image$i.jpg"
    i=$((i + 1))
done
# One image per page: thousands of pages. The signal is sent once the first page is in place,
# so it comes while a later page is being written, whatever the speed of the machine.
# A background job of a script starts with SIGINT ignored; timeout gives the run the default
# handling back and passes on the signal sent to it, as it would its own.
XDG_CONFIG_HOME="$dir/config" timeout --preserve-status -s "$signal" 600 "$cli" \
    --set Pictures.UseAmount=1 --set Pictures.Amount=1 "$dir/pics" >/dev/null 2>&1 &
pid=$!
tries=0
while [ ! -e "$dir/pics/images.html" ] && [ $tries -lt 3000 ]; do
    sleep 0.01
    tries=$((tries + 1))
done
kill -s "$signal" $pid
wait $pid 2>/dev/null
status=$?
if [ $status -ne $((128 + number)) ]; then
    echo "exit status $status, expected $((128 + number))"
    exit 1
fi
leftovers=$(find "$dir/pics" -mindepth 1 -maxdepth 1 -name '.*' -printf '%f\n' | sort)
if [ -n "$leftovers" ]; then
    echo "temporary files left behind: $leftovers"
    exit 1
fi
incomplete=$(grep -L '</HTML>' "$dir"/pics/*.html)
if [ -n "$incomplete" ]; then
    echo "incomplete pages: $incomplete"
    exit 1
fi
rm -rf "$dir"
echo "stopped cleanly"
