"""The fake peers of same_outcomes.sh, on loopback of its private network.

Prints the ports of a listener on 127.0.0.1, one on ::1, and proxies that
answer 200, answer 502, close without an answer, and reset the connection,
on one line, then serves until it is ended. The listeners accept nothing: a
connect probe needs the handshake only, which the system's queue completes,
and a proxied check through one meets silence.
"""

import socket
import struct
import threading


def listen(family, address):
    peer = socket.socket(family, socket.SOCK_STREAM)
    peer.bind((address, 0))
    peer.listen(64)
    return peer


def serve_proxy(peer, answer):
    """Reads each request head, sends the answer (None: resets) and closes."""
    while True:
        connection, _ = peer.accept()
        with connection:
            head = b""
            while b"\r\n\r\n" not in head:
                got = connection.recv(4096)
                if not got:
                    break
                head += got
            if answer is None:
                # A zero linger time makes the close a reset.
                connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                      struct.pack("ii", 1, 0))
            else:
                connection.sendall(answer)


def main():
    web = listen(socket.AF_INET, "127.0.0.1")
    web6 = listen(socket.AF_INET6, "::1")
    proxies = [
        (listen(socket.AF_INET, "127.0.0.1"), b"HTTP/1.1 200 OK\r\n\r\n"),
        (listen(socket.AF_INET, "127.0.0.1"), b"HTTP/1.1 502 Bad Gateway\r\n\r\n"),
        (listen(socket.AF_INET, "127.0.0.1"), b""),
        (listen(socket.AF_INET, "127.0.0.1"), None),
    ]
    for peer, answer in proxies:
        threading.Thread(target=serve_proxy, args=(peer, answer), daemon=True).start()
    ports = [web, web6] + [peer for peer, _ in proxies]
    print(*(peer.getsockname()[1] for peer in ports), flush=True)
    threading.Event().wait()


main()
