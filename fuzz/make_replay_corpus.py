#!/usr/bin/env python3
"""Writes the replay fuzzer's seed files into fuzz/replay-corpus/, each built here by a second
hand from the byte layout in docs/REPLAY.md (not by the game's writer).
    python3 fuzz/make_replay_corpus.py
"""
import pathlib
import struct
import zlib

OUT = pathlib.Path(__file__).resolve().parent / "replay-corpus"


def varint(n):
    out = bytearray()
    while n >= 0x80:
        out.append((n & 0x7F) | 0x80)
        n >>= 7
    out.append(n)
    return bytes(out)


def record(seed, score, steps, state_hash, edges, rules=1):
    body = b"SLRP" + bytes([1]) + struct.pack("<HQ", rules, seed) + varint(score) + varint(steps)
    body += struct.pack("<Q", state_hash) + varint(len(edges))
    previous = 0
    for e in edges:
        body += varint(e - previous)
        previous = e
    return body + struct.pack("<I", zlib.crc32(body))


SEEDS = {
    # docs/REPLAY.md's worked example
    "worked-example": record(0x0123456789ABCDEF, 1234, 600, 0xFEDCBA9876543210, [3, 130, 200, 460]),
    "no-input": record(7, 80, 400, 1, []),
    "held-from-the-start": record(8, 90, 420, 2, [0]),
    # about 1,000 m: 5,600 steps, a change every 20 steps or so
    "a-kilometre": record(9, 10000, 5600, 3, list(range(17, 5600, 21))),
    "other-rules": record(10, 50, 300, 4, [40, 80], rules=2),
}

OUT.mkdir(exist_ok=True)
for name, data in SEEDS.items():
    (OUT / name).write_bytes(data)
    print(f"{name}: {len(data)} bytes")
