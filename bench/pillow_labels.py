# SPDX-License-Identifier: MIT
"""The peer a batch is measured against: the same shadowed labels made by a
Python loop with Pillow in one process, as a script would make them without
brulomka-render. Usage: pillow_labels.py FOLDER COUNT HEIGHT"""
import sys

from PIL import Image, ImageDraw, ImageFont

FACE = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
SILVER = (0xC0, 0xC0, 0xC0)
MAROON = (0x80, 0x00, 0x00)


def main():
    folder, count, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    # A cell height of HEIGHT pixels: Liberation Sans's ascent and descent
    # together are 1.117 em.
    font = ImageFont.truetype(FACE, round(height / 1.117))
    for number in range(1, count + 1):
        text = f"sem píš {number}"
        picture = Image.new("RGB", (497, 273), "white")
        draw = ImageDraw.Draw(picture)
        for copy in range(1, 16):
            draw.text((10 + copy, 50 - 2 * copy), text, font=font, fill=SILVER)
        draw.text((10, 50), text, font=font, fill=MAROON)
        picture.save(f"{folder}/{number}.png")


main()
