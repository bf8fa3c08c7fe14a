#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Mutation fuzzing of the metadata reading.

Takes the files of a corpus folder, mutates them at random (bit flips, bytes replaced by the
values that break length fields, cuts, repeats, splices) and has metadata_probe read them in
batches. A batch that crashes, is killed by a sanitizer or hangs is cut down to the one file
that does it, which is kept in the output folder; the run then fails naming it. Runs for the
given number of seconds; the same seed repeats a run.

usage: fuzz_metadata.py PROBE MODULE CORPUS OUTPUT [--seconds N] [--seed N]
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile
import time

BATCH = 40
TIMEOUT = 20  # seconds for a batch; a hang in one file shows as a timeout
INTERESTING = [b"\x00", b"\xff", b"\x7f", b"\x80", b"\x00\x00", b"\xff\xff", b"\xff\xff\xff\xff", b"\x00\x00\x00\x00",
               b"\x7f\xff\xff\xff", b"\x80\x00\x00\x00"]


def mutate(data: bytes, rng: random.Random) -> bytes:
    data = bytearray(data)
    for _ in range(rng.randint(1, 8)):
        if not data:
            data += rng.randbytes(rng.randint(1, 64))
            continue
        choice = rng.randrange(7)
        at = rng.randrange(len(data))
        if choice == 0:  # flip a bit
            data[at] ^= 1 << rng.randrange(8)
        elif choice == 1:  # a value that breaks a length or an offset
            value = rng.choice(INTERESTING)
            data[at:at + len(value)] = value
        elif choice == 2:  # cut the end
            del data[at:]
        elif choice == 3:  # drop a piece
            del data[at:at + rng.randint(1, 256)]
        elif choice == 4:  # repeat a piece
            piece = data[at:at + rng.randint(1, 512)]
            data[at:at] = piece * rng.randint(1, 8)
        elif choice == 5:  # random bytes
            data[at:at + rng.randint(1, 16)] = rng.randbytes(rng.randint(1, 16))
        else:  # a near-copy of a byte run elsewhere, as overlapping segments would be
            other = rng.randrange(len(data))
            data[at:at + 8] = data[other:other + 8]
    return bytes(data[:4 * 1024 * 1024])


def fails(probe, module, files):
    """Why reading files is a fault, or None."""
    try:
        done = subprocess.run([probe, module, *files], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return "hangs (more than %d s)" % TIMEOUT
    if done.returncode != 0:
        return "exit %d: %s" % (done.returncode, done.stderr.decode("utf-8", "replace")[-2000:])
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("probe")
    parser.add_argument("module")
    parser.add_argument("corpus")
    parser.add_argument("output")
    parser.add_argument("--seconds", type=float, default=float(os.environ.get("LUMIGAL_FUZZ_SECONDS") or "30"))
    parser.add_argument("--seed", default=os.environ.get("LUMIGAL_FUZZ_SEED") or "1",
                        help='a number, or "random" for a new one')
    args = parser.parse_args()

    seeds = [open(os.path.join(args.corpus, name), "rb").read() for name in sorted(os.listdir(args.corpus))]
    if not seeds:
        sys.exit("no corpus in " + args.corpus)
    seed = random.randrange(1 << 30) if args.seed == "random" else int(args.seed)
    rng = random.Random(seed)
    print("seed %d, %d corpus files, %g s" % (seed, len(seeds), args.seconds), flush=True)

    # The corpus itself must read cleanly before anything is mutated.
    corpusFiles = [os.path.join(args.corpus, name) for name in sorted(os.listdir(args.corpus))]
    why = fails(args.probe, args.module, corpusFiles)
    if why:
        sys.exit("the corpus itself fails: " + why)

    os.makedirs(args.output, exist_ok=True)
    end = time.monotonic() + args.seconds
    tried = 0
    with tempfile.TemporaryDirectory() as scratch:
        while time.monotonic() < end:
            files = []
            for i in range(BATCH):
                path = os.path.join(scratch, "case%d.jpg" % i)
                with open(path, "wb") as out:
                    out.write(mutate(rng.choice(seeds), rng))
                files.append(path)
            why = fails(args.probe, args.module, files)
            if why:
                culprit = next((f for f in files if fails(args.probe, args.module, [f])), files[0])
                kept = os.path.join(args.output, "fault-seed%d-%d.bin" % (seed, tried))
                os.replace(culprit, kept)
                sys.exit("reading %s %s" % (kept, why))
            tried += len(files)
    print("%d mutated files read without a fault" % tried)


if __name__ == "__main__":
    main()
