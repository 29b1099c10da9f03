#!/usr/bin/env python3
# A maker's own program that hosts the instrument library without a window: it loads
# libormidex.so from the folder given, logs in as the docs say (the station found through
# STAVELO_DATA and STAVELO_CLIENTS, the password from KVQ_PASSWORD), prints the answer and the
# library's text, and lets go of the connection. Exit 0 when the login went through, 1 otherwise.
import ctypes
import os
import sys


def main():
    if len(sys.argv) != 2:
        print("usage: kvq-login.py FOLDER-OF-libormidex.so", file=sys.stderr)
        return 2
    lib = ctypes.CDLL(os.path.join(sys.argv[1], "libormidex.so"))
    lib.KVQ_InitConnection.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int32]
    lib.KVQ_InitConnection.restype = ctypes.c_int32
    lib.KVQ_GetErrorText.restype = ctypes.c_char_p
    lib.KVQ_CloseConnection.restype = ctypes.c_int32
    # The library's texts are Windows-1250.
    password = os.environ.get("KVQ_PASSWORD", "").encode("cp1250")
    answer = lib.KVQ_InitConnection(b"STAVELO", b"ADMIN", password, 0)
    text = (lib.KVQ_GetErrorText() or b"").decode("cp1250")
    print("KVQ_InitConnection = %d%s" % (answer, ": " + text if answer != 0 else ""))
    if answer == 0:
        print("KVQ_CloseConnection = %d" % lib.KVQ_CloseConnection())
    return 0 if answer == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
