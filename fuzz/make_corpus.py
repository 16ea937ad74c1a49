#!/usr/bin/env python3
"""Writes the fuzzer's seed files into fuzz/corpus/ with the default key and IV of
cmake/Settings.cmake. It builds each file on its own (Python and the openssl command), so the
seeds are also a check of the game's writer made by a second hand.
    python3 fuzz/make_corpus.py
"""
import base64
import pathlib
import re
import struct
import subprocess

ROOT = pathlib.Path(__file__).resolve().parent.parent
SETTINGS = (ROOT / "cmake" / "Settings.cmake").read_text()


def setting(name):
    return re.search(r'set\(%s "([^"]*)"' % name, SETTINGS).group(1).encode("ascii")


KEY = setting("SNOWLARK_SAVE_AES_KEY")
IV = setting("SNOWLARK_SAVE_AES_IV")


def encipher(text):
    data = text.encode("utf-8")
    data += b"\0" * (-len(data) % 16)
    return subprocess.run(
        ["openssl", "enc", "-aes-128-cbc", "-nopad", "-K", KEY.hex(), "-iv", IV.hex()],
        input=data, capture_output=True, check=True).stdout


def stream(text):
    data = text.encode("utf-8")
    length = bytearray()
    n = len(data)
    while True:
        if n < 0x80:
            length.append(n)
            break
        length.append((n & 0x7F) | 0x80)
        n >>= 7
    return (b"\x00" + struct.pack("<iiii", 1, -1, 1, 0) + b"\x06" + struct.pack("<i", 1)
            + bytes(length) + data + b"\x0b")


def save_file(json_text):
    return stream(base64.b64encode(encipher(json_text)).decode("ascii"))


def record(version=1, bgm=100, se=100, best=0):
    return '{"version":%d,"bgmVolume":%d,"seVolume":%d,"highScore":%d}' % (version, bgm, se, best)


SEEDS = {
    "default-record": save_file(record()),
    "best-10000000": save_file(record(best=10000000)),
    "volumes-zero-lowest-best": save_file(record(bgm=0, se=0, best=-2147483648)),
    "members-reordered-and-extra": save_file('{"highScore":5,"extra":[1,{"a":null}],"version":2}'),
    "two-byte-length": save_file('{ "version" : 1 , "bgmVolume" : 35 , "seVolume" : 70 , '
                                 '"highScore" : 123456 , "note" : "' + "s" * 60 + '" }'),
    "json-stored-directly": stream(record(best=42)),
}

for name, data in SEEDS.items():
    (ROOT / "fuzz" / "corpus" / name).write_bytes(data)
