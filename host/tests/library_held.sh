#!/bin/sh
# library_held.sh VLKHOST WORK DESCRIPTION MODEL COMMAND...
# A command that writes MODEL of the library HELD, started while another holds the library: it
# waits for the library, and the model it saves holds what was written meanwhile (a point at
# 123.25 456.5 789.75), that is, it read the model only once it held the library.
# COMMAND runs with VELKA_LIBRARIES naming HELD; the model is first built from DESCRIPTION.
set -u
vlkhost=$1 work=$2 description=$3 model=$4
shift 4
rm -rf "$work" && mkdir -p "$work/lib" || exit 1
VELKA_LIBRARIES=HELD=$work/lib${VELKA_LIBRARIES:+:$VELKA_LIBRARIES}
export VELKA_LIBRARIES
"$vlkhost" model-build "$description" HELD "$model" >/dev/null || exit 1
{ cat "$description" && echo 'point 123.25 456.5 789.75'; } >"$work/changed.vld"
"$vlkhost" model-build "$work/changed.vld" HELD CHANGED >/dev/null || exit 1

exec 9<"$work/lib"
flock -x 9 || exit 1
"$@" >"$work/out" 2>&1 9<&- &
pid=$!
# Blocked on the library: its wait shows in the kernel's table of locks.
waited=no
i=0
while [ $i -lt 600 ]; do
  if grep -Eq "^[0-9]+: -> FLOCK +ADVISORY +WRITE +$pid " /proc/locks; then waited=yes; break; fi
  kill -0 $pid 2>/dev/null || break
  sleep 0.05
  i=$((i + 1))
done
if [ $waited = yes ]; then
  # Another command's change, saved while the library is held.
  cp "$work/lib/CHANGED.vlm" "$work/lib/$model.vlm.new" && mv "$work/lib/$model.vlm.new" "$work/lib/$model.vlm"
fi
flock -u 9
exec 9<&-
wait $pid
rc=$?
cat "$work/out"
echo "command status $rc"
if [ $waited = no ]; then
  echo "the command did not wait for the held library"
  exit 1
fi
if ! "$vlkhost" model-print --listing HELD "$model" | grep -q ' 123.25 456.5 789.75'; then
  echo "the change saved while the library was held is lost"
  exit 1
fi
echo "the change saved while the library was held is kept"
