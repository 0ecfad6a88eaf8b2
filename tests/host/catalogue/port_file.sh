#!/bin/sh
# velnari-catalogue as a user starts it: port 0, the chosen port written to a
# file, one request answered there (with the --is-change given) and logged,
# and a clean stop on SIGTERM.
program=$1 store=$2 out=$3
rm -rf "$out" && mkdir -p "$out"
"$program" --store "$store" --port 0 --port-file "$out/port" --is-change 1 > "$out/stdout" 2> "$out/stderr" &
server=$!
tries=0
while [ ! -s "$out/port" ] && [ $tries -lt 100 ]; do sleep 0.1; tries=$((tries + 1)); done
port=$(cat "$out/port")
curl -s -o "$out/answer" -d res_version=0 "http://127.0.0.1:$port/v1/get_version_check" || echo "no answer on $port"
grep -q '"is_change":"1"' "$out/answer" || echo "a wrong answer: $(cat "$out/answer")"
grep -q "^http://127.0.0.1:$port\$" "$out/stdout" || echo "the root is not printed"
kill -TERM $server
wait $server
status=$?
grep -q "^POST /v1/get_version_check res_version=0 -> 200, " "$out/stderr" || echo "the request is not logged"
echo "stopped with $status"
