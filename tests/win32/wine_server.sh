#!/bin/sh
# Starts or stops the one Wine server that the Windows tests share, for the
# Wine folder WINEPREFIX names (the build's own, made on first start).
#
# The server is kept from the first test to the last. Left to itself it stops
# a moment after its last program ends, and a test whose program connected
# just then died at once with "wine client error: recvmsg: Connection reset
# by peer". A kept server also starts Wine's own services once per run, not
# again for each test.
# Usage: wine_server.sh start|stop
export WINEDEBUG=-all
case $1 in
start)
    # The server works in the folder, so it has to be there before it starts.
    mkdir -p "$WINEPREFIX" || exit 1
    # The server and the services the first program starts outlive this
    # script: they get none of its output, which the test runner reads until
    # nobody holds it.
    log=$(mktemp) || exit 1
    /usr/lib/wine/wineserver64 --persistent </dev/null >"$log" 2>&1
    # 0: started; 2: one already runs for this folder, which serves as well.
    case $? in
    0|2)
        # The first program fills a new folder with Wine's own files.
        /usr/lib/wine/wine64 cmd /c exit </dev/null >>"$log" 2>&1
        status=$? ;;
    *) status=1 ;;
    esac
    [ $status = 0 ] || cat "$log"
    rm -f "$log"
    exit $status ;;
stop)
    # Waits until it is gone, so the next run starts a server of its own;
    # a server that is not there is stopped already.
    /usr/lib/wine/wineserver64 --kill 2>/dev/null && /usr/lib/wine/wineserver64 --wait
    exit 0 ;;
*)
    echo "usage: $0 start|stop" >&2
    exit 2 ;;
esac
