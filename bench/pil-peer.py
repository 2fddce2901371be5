#!/usr/bin/python3
"""The same jobs as dotmason-convert, done with PIL, for the side-by-side scripts.

  pil-peer.py threshold PICTURE      decode, threshold at 128, write the rows'
                                     bytes as a listing and a hex stream
  pil-peer.py dither PICTURE WxH     decode, shrink by area averaging,
                                     Floyd-Steinberg, write the same two files
  pil-peer.py decode HEADER WxH OUT  read the bytes of a C header (hmsb) and
                                     write them as a two-colour PNG
"""
import re
import sys

from PIL import Image

ONES_DARK = bytes(b ^ 0xFF for b in range(256))  # PIL's 1 bits are white


def write_outputs(picture, packed):
    base = picture.rsplit(".", 1)[0]
    width = (len(packed) and picture) and None
    hexed = packed.hex().upper()
    with open(base + ".eep", "w", newline="") as eep:
        eep.write(hexed + "\r\n")
    with open(base + ".bas", "w", newline="") as listing:
        for at in range(0, len(hexed), 128):
            chunk = hexed[at:at + 128]
            listing.write("Data: " + ",".join("$" + chunk[i:i + 2]
                                              for i in range(0, len(chunk), 2)) + ";\r\n")
    return width


def main():
    job = sys.argv[1]
    if job == "threshold":
        grey = Image.open(sys.argv[2]).convert("L")
        bw = grey.point(lambda v: 255 if v >= 128 else 0).convert("1", dither=Image.NONE)
        write_outputs(sys.argv[2], bw.tobytes().translate(ONES_DARK))
    elif job == "dither":
        w, h = (int(v) for v in sys.argv[3].split("x"))
        grey = Image.open(sys.argv[2]).convert("L").resize((w, h), Image.BOX)
        bw = grey.convert("1", dither=Image.FLOYDSTEINBERG)
        write_outputs(sys.argv[2], bw.tobytes().translate(ONES_DARK))
    elif job == "decode":
        w, h = (int(v) for v in sys.argv[3].split("x"))
        text = open(sys.argv[2]).read()
        body = text[text.index("{") + 1:text.index("}")]
        data = bytes.fromhex(re.sub(r"0x|[,\s]", "", body))
        Image.frombytes("1", (w, h), data.translate(ONES_DARK)).save(sys.argv[4])
    else:
        sys.exit(__doc__)


main()
