"""Pillow doing the image engine benchmark's work on the same pixels, run by bench_imaging.

Arguments: the raw RGB file (red, green, blue a pixel, rows top first), width, height, the raw
palette file (256 entries of red, green, blue) and the number of repetitions. Prints lines of
`name value`: the median milliseconds of Floyd-Steinberg dithering to the palette, the median
milliseconds of a 256-colour median cut, and that median cut's palette as hex. With a sixth
argument `dither` only the dithering runs, so that the benchmark can time it between runs of
its own.
"""
import statistics
import sys
import time

from PIL import Image


def median_ms(work, repetitions):
    times = []
    for _ in range(repetitions):
        start = time.process_time()
        work()
        times.append((time.process_time() - start) * 1000.0)
    return statistics.median(times)


def main():
    raw_path, width, height, palette_path, repetitions = sys.argv[1:6]
    width, height, repetitions = int(width), int(height), int(repetitions)
    with open(raw_path, "rb") as f:
        image = Image.frombytes("RGB", (width, height), f.read())
    with open(palette_path, "rb") as f:
        palette = Image.new("P", (1, 1))
        palette.putpalette(f.read())
    dither = median_ms(lambda: image.quantize(palette=palette, dither=Image.Dither.FLOYDSTEINBERG), repetitions)
    print("dither_ms %.3f" % dither)
    if sys.argv[6:7] == ["dither"]:
        return
    median_cut = median_ms(
        lambda: image.quantize(256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE), repetitions)
    print("mediancut_ms %.3f" % median_cut)
    quantized = image.quantize(256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    used = len(quantized.getcolors(256) or [])
    print("mediancut_palette %s" % bytes(quantized.getpalette()[: 3 * max(used, 1)]).hex())


if __name__ == "__main__":
    main()
