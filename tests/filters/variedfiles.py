#!/usr/bin/python3
# Writes a varied set of files of one format into a folder, as other programs write them:
# Pillow, ImageMagick, libjpeg's and libtiff's tools and sox write what they offer, the rest
# (run-length codes with every escape, header sizes and depths no writer here offers, and the
# records of enhanced metafiles) is put together byte by byte.
# Usage: variedfiles.py SET FOLDER, SET one of those MAKERS names.
import io
import os
import struct
import subprocess
import sys

from PIL import Image, ImageDraw

FOLDER = '.'


def path(name):
    return os.path.join(FOLDER, name)


def picture(w=29, h=17, seed=0):
    im = Image.new('RGB', (w, h))
    px = im.load()
    for y in range(h):
        for x in range(w):
            px[x, y] = ((x * 19 + seed * 40) % 256, (y * 37 + seed * 13) % 256, (x * y * 11 + seed) % 256)
    d = ImageDraw.Draw(im)
    d.line((0, 0, w - 1, h - 1), fill=(255, 0, 0))
    d.ellipse((w // 4, h // 4, w * 3 // 4, h * 3 // 4), fill=(20, 200, 90))
    return im


def convert(*args):
    subprocess.run(['convert'] + [str(a) for a in args], check=True, stdout=subprocess.DEVNULL)


# ---- BMP ------------------------------------------------------------------------------------

def bmp_file(name, header, data, table=b'', after=b''):
    offset = 14 + len(header) + len(after) + len(table)
    with open(path(name), 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', offset + len(data), 0, 0, offset) + header + after + table + data)


def info_header(w, h, bits, compression=0, size_image=0, used=0):
    return struct.pack('<IiiHHIIiiII', 40, w, h, 1, bits, compression, size_image, 2835, 2835, used, 0)


def packed_rows(indices, w, h, bits):
    # Rows bottom first, each padded to four bytes.
    out = b''
    for y in range(h - 1, -1, -1):
        value, filled, row = 0, 0, bytearray()
        for x in range(w):
            value = value << bits | indices[y * w + x]
            filled += bits
            if filled == 8:
                row.append(value)
                value, filled = 0, 0
        if filled:
            row.append(value << (8 - filled))
        out += bytes(row) + bytes(-len(row) % 4)
    return out


def palette_of(count, seed=0):
    return [((i * 67 + seed) % 256, (255 - i * 29) % 256, (i * 113 + 40) % 256) for i in range(count)]


def table_of(palette, entry=4):
    return b''.join(bytes((b, g, r, 0)[:entry]) for r, g, b in palette)


def indices_of(w, h, count, seed=0):
    # Runs of one index and stretches of changing ones, so run-length coders use both forms.
    out = []
    for y in range(h):
        for x in range(w):
            if (x // 7 + y // 3 + seed) % 2:
                out.append((y + seed) % count)
            else:
                out.append((x * 3 + y + seed) % count)
    return out


def rle_encode(indices, w, h, bits, *, skip=None, eol=True, literals=True, delta_rows=()):
    # Run-length codes of the rows bottom first: runs of equal pixels (alternating pairs at 4
    # bits), literal runs where pixels change, deltas over the pixels `skip(x, y)` names, an
    # end of line after each row and the end code.
    out = bytearray()
    y = h - 1
    row_in_file = 0
    while row_in_file < h:
        y = h - 1 - row_in_file
        row = indices[y * w:(y + 1) * w]
        x = 0
        while x < w:
            if skip and skip(x, y):
                n = 0
                while x + n < w and skip(x + n, y):
                    n += 1
                if x + n == w:
                    break  # the end of line leaves the rest
                out += bytes((0, 2, n, 0))
                x += n
                continue
            n = 1
            limit = min(255, w - x)
            if bits == 8:
                while n < limit and row[x + n] == row[x] and not (skip and skip(x + n, y)):
                    n += 1
            else:
                while n < limit and row[x + n] == row[x + n % 2] and not (skip and skip(x + n, y)):
                    n += 1
            if n >= 3 or not literals:
                code = row[x] if bits == 8 else row[x] << 4 | (row[x + 1] if n > 1 else 0)
                out += bytes((n, code))
                x += n
                continue
            # A literal run up to the next run of three or a skipped pixel.
            m = 0
            while x + m < w and m < 255 and not (skip and skip(x + m, y)):
                if x + m + 2 < w and row[x + m] == row[x + m + 1] == row[x + m + 2]:
                    break
                m += 1
            if m < 3:
                code = row[x] if bits == 8 else row[x] << 4
                out += bytes((1, code))
                x += 1
                continue
            pixels = row[x:x + m]
            if bits == 8:
                body = bytes(pixels)
            else:
                body = bytes((pixels[i] << 4 | (pixels[i + 1] if i + 1 < m else 0)) for i in range(0, m, 2))
            out += bytes((0, m)) + body + bytes(len(body) % 2)
            x += m
        if row_in_file in delta_rows and row_in_file + 2 < h:
            # Down two rows from the start of the next one: the row between is left undefined.
            out += bytes((0, 0, 0, 2, 0, 1))
            row_in_file += 2
            continue
        if eol:
            out += bytes((0, 0))
        row_in_file += 1
    out += bytes((0, 1))
    return bytes(out)


def rle_bmp(name, w, h, bits, count, **options):
    palette = palette_of(count, w)
    indices = indices_of(w, h, count, h)
    data = rle_encode(indices, w, h, bits, **options)
    header = info_header(w, h, bits, 1 if bits == 8 else 2, len(data), count)
    bmp_file(name, header, data, table_of(palette))


def expected_png(name, w, h, indices, palette):
    # The picture a file holds, for the forms neither independent reader takes.
    im = Image.new('RGB', (w, h))
    im.putdata([palette[i] for i in indices])
    im.save(path(name + '.expected.png'))


def make_bmp():
    src = picture()
    # What Pillow writes: 1-bit, grey, paletted, RGB and RGBA.
    src.convert('1').save(path('pil-1bit.bmp'))
    src.convert('L').save(path('pil-grey.bmp'))
    src.convert('P', palette=Image.ADAPTIVE, colors=200).save(path('pil-p8.bmp'))
    src.save(path('pil-rgb24.bmp'))
    for w in (1, 2, 3, 5, 31):
        picture(w, 9, w).save(path('pil-rgb24-w%d.bmp' % w))
    # What ImageMagick writes: the three header generations, every depth, run-length at 8 bits,
    # 16-bit subtypes.
    src.save(path('source.png'))
    for fmt in ('BMP2', 'BMP3', 'BMP'):
        for depth in (1, 4, 8):
            colours = 2 ** depth
            convert(path('source.png'), '-colors', colours, '-type', 'Palette', '-depth', depth,
                    '%s:%s' % (fmt, path('im-%s-%d.bmp' % (fmt.lower(), depth))))
        convert(path('source.png'), '-type', 'TrueColor', '%s:%s' % (fmt, path('im-%s-24.bmp' % fmt.lower())))
    convert(path('source.png'), '-colors', 200, '-compress', 'RLE', 'BMP3:' + path('im-rle8.bmp'))
    convert(path('source.png'), '-colors', 16, '-compress', 'RLE', 'BMP3:' + path('im-rle8-16colours.bmp'))
    for subtype in ('RGB565', 'RGB555', 'ARGB4444', 'ARGB1555', 'RGB16'):
        convert(path('source.png'), '-define', 'bmp:subtype=' + subtype, 'BMP:' + path('im-16-%s.bmp' % subtype.lower()))
    convert(path('source.png'), '-alpha', 'off', '-define', 'bmp3:alpha=true', 'BMP3:' + path('im-bmp3-32.bmp'))
    os.remove(path('source.png'))
    # Run-length codes at 4 and 8 bits: encoded and literal runs, odd widths, deltas over
    # skipped pixels, rows left by an end of line, rows skipped by a delta, the end code early.
    for bits, count in ((4, 16), (4, 12), (8, 256), (8, 40)):
        for w in (16, 29, 127):
            rle_bmp('rle%d-%dcolours-w%d.bmp' % (bits, count, w), w, 11, bits, count)
        rle_bmp('rle%d-%d-delta.bmp' % (bits, count), 29, 13, bits, count,
                skip=lambda x, y: 9 <= x < 14 and 3 <= y < 6)
        rle_bmp('rle%d-%d-eol.bmp' % (bits, count), 29, 13, bits, count, skip=lambda x, y: x >= 20 + y % 4)
        rle_bmp('rle%d-%d-rowskip.bmp' % (bits, count), 29, 13, bits, count, delta_rows=(2, 7))
        rle_bmp('rle%d-%d-runsonly.bmp' % (bits, count), 29, 13, bits, count, literals=False)
    # The end code before the last rows: they stay undefined. Zeros follow the codes up to the
    # size of the rows uncompressed, which ImageMagick wants to read.
    w, h = 21, 9
    bottom = indices_of(w, h, 16)[(h - 3) * w:]
    bmp_file('rle4-early-end.bmp', info_header(w, h, 4, 2, 0, 16), rle_encode(bottom, w, 3, 4) + bytes(12 * h),
             table_of(palette_of(16)))
    # 2 bits a pixel, with a 40-byte header and four or three colours.
    for w, count in ((29, 4), (13, 3)):
        h = 7
        idx = indices_of(w, h, count)
        bmp_file('bits2-w%d.bmp' % w, info_header(w, h, 2, 0, 0, count), packed_rows(idx, w, h, 2),
                 table_of(palette_of(count, 7)))
        expected_png('bits2-w%d.bmp' % w, w, h, idx, palette_of(count, 7))
    # The 16-byte second-generation header of the other system (width, height as 32 bits,
    # planes, depth) and its 64-byte form, both with four-byte colour table entries (ImageMagick
    # reads three-byte ones after the long form).
    for bits in (1, 4, 8, 24):
        w, h = 23, 9
        count = 2 ** bits if bits <= 8 else 0
        idx = indices_of(w, h, max(count, 2))
        if bits == 24:
            for size in (16, 64):
                picture(w, h).save(path('os2v2-%d-24.bmp.expected.png' % size))
            data = b''
            for y in range(h - 1, -1, -1):
                row = b''.join(bytes((b, g, r)) for r, g, b in (picture(w, h).getpixel((x, y)) for x in range(w)))
                data += row + bytes(-len(row) % 4)
        else:
            data = packed_rows(idx, w, h, bits)
            for size in (16, 64):
                expected_png('os2v2-%d-%d.bmp' % (size, bits), w, h, idx, palette_of(count, bits))
        header16 = struct.pack('<IiiHH', 16, w, h, 1, bits)
        bmp_file('os2v2-16-%d.bmp' % bits, header16, data, table_of(palette_of(count, bits)))
        header64 = struct.pack('<IiiHHIIiiII', 64, w, h, 1, bits, 0, 0, 0, 0, count, 0) + bytes(24)
        bmp_file('os2v2-64-%d.bmp' % bits, header64, data, table_of(palette_of(count, bits)))


# ---- GIF ------------------------------------------------------------------------------------

def gif_blocks(data):
    # The header, the screen descriptor, the global table and the rest of the file.
    flags = data[10]
    table = 3 << ((flags & 7) + 1) if flags & 0x80 else 0
    return data[:6], data[6:13], data[13:13 + table], data[13 + table:]


def gif_without_global_table(source, name, local=True):
    # The screen's table moves into the first picture's descriptor, or goes altogether.
    buf = io.BytesIO()
    source.save(buf, 'GIF')
    head, screen, table, rest = gif_blocks(buf.getvalue())
    size_bits = screen[4] & 7
    screen = screen[:4] + bytes((screen[4] & 0x70,)) + screen[5:]
    at = rest.index(b',')
    descriptor = rest[at:at + 10]
    if local:
        descriptor = descriptor[:9] + bytes((descriptor[9] | 0x80 | size_bits,)) + table
    with open(path(name), 'wb') as f:
        f.write(head + screen + rest[:at] + descriptor + rest[at + 10:])


def make_gif():
    src = picture()
    for colours in (2, 4, 16, 64, 256):
        p = src.convert('P', palette=Image.ADAPTIVE, colors=colours)
        p.save(path('pil-%d.gif' % colours))
        p.save(path('pil-%d-interlaced.gif' % colours), interlace=True)
        p.save(path('pil-%d-transparent.gif' % colours), transparency=p.getpixel((3, 2)))
    src.convert('L').save(path('pil-grey.gif'))
    src.convert('1').save(path('pil-1bit.gif'))
    src.convert('P', palette=Image.WEB).save(path('pil-web.gif'))
    # An animation: the first picture is read.
    frames = [picture(29, 17, seed).convert('P', palette=Image.ADAPTIVE, colors=32) for seed in range(3)]
    frames[0].save(path('pil-animated.gif'), save_all=True, append_images=frames[1:], duration=100, loop=0)
    src.save(path('source.png'))
    for colours in (2, 8, 32, 256):
        convert(path('source.png'), '-colors', colours, path('im-%d.gif' % colours))
    convert(path('source.png'), '-interlace', 'GIF', path('im-interlaced.gif'))
    convert(path('source.png'), '-dither', 'FloydSteinberg', '-colors', 16, path('im-dithered.gif'))
    convert(path('source.png'), '-colors', 8, '-page', '40x30+6+5', path('im-offset.gif'))
    convert(path('source.png'), '-colorspace', 'Gray', path('im-grey.gif'))
    convert(path('source.png'), '-fuzz', '20%', '-transparent', 'red', path('im-transparent.gif'))
    os.remove(path('source.png'))
    # Without a global table: the picture's own table, or none, where the indices are grey.
    for colours in (2, 16, 256):
        p = src.convert('P', palette=Image.ADAPTIVE, colors=colours)
        gif_without_global_table(p, 'local-only-%d.gif' % colours)
    gif_without_global_table(src.convert('L'), 'no-table-grey.gif', local=False)


# ---- JPEG -----------------------------------------------------------------------------------

def exif_orientation(value, damaged=False):
    entries = struct.pack('<HHII', 0x0112, 3, 1, value)
    ifd = struct.pack('<H', 1) + entries + struct.pack('<I', 0)
    tiff = b'II*\0' + struct.pack('<I', 8) + ifd
    if damaged:
        # The directory claims more entries than the block holds.
        tiff = b'II*\0' + struct.pack('<I', 8) + struct.pack('<H', 40) + entries
    return b'Exif\0\0' + tiff


def make_jpeg():
    src = picture(37, 23)
    for quality in (10, 50, 75, 95, 100):
        src.save(path('pil-q%d.jpg' % quality), quality=quality)
    for subsampling in (0, 1, 2):
        src.save(path('pil-subsampling%d.jpg' % subsampling), subsampling=subsampling)
    src.save(path('pil-progressive.jpg'), progressive=True)
    src.save(path('pil-optimized.jpg'), optimize=True)
    src.convert('L').save(path('pil-grey.jpg'))
    src.convert('CMYK').save(path('pil-cmyk.jpg'))
    src.save(path('pil-restart.jpg'), restart_marker_blocks=2)
    # A camera's orientation, every value, and a photo turned on its side in big-endian EXIF.
    for orientation in range(1, 9):
        exif = Image.Exif()
        exif[0x0112] = orientation
        src.save(path('exif-orientation%d.jpg' % orientation), exif=exif.tobytes())
    buf = io.BytesIO()
    src.save(buf, 'JPEG')
    jpeg = buf.getvalue()
    big = b'Exif\0\0MM\0*' + struct.pack('>IH', 8, 1) + struct.pack('>HHIHH', 0x0112, 3, 1, 6, 0) + struct.pack('>I', 0)
    with open(path('exif-bigendian-orientation6.jpg'), 'wb') as f:
        f.write(jpeg[:2] + b'\xff\xe1' + struct.pack('>H', len(big) + 2) + big + jpeg[2:])
    damaged = exif_orientation(6, True)
    with open(path('exif-damaged.jpg'), 'wb') as f:
        f.write(jpeg[:2] + b'\xff\xe1' + struct.pack('>H', len(damaged) + 2) + damaged + jpeg[2:])
    # libjpeg's own writer: arithmetic coding, progressive, restart intervals, grey.
    src.save(path('source.ppm'))
    src.convert('L').save(path('source.pgm'))
    for name, options in (('cjpeg-arithmetic', ['-arithmetic']),
                          ('cjpeg-arithmetic-progressive', ['-arithmetic', '-progressive']),
                          ('cjpeg-restart', ['-restart', '1']),
                          ('cjpeg-smooth', ['-smooth', '50']),
                          ('cjpeg-dct-float', ['-dct', 'float']),
                          ('cjpeg-sample-2x2', ['-sample', '2x2']),
                          ('cjpeg-baseline-q5', ['-quality', '5', '-baseline'])):
        subprocess.run(['cjpeg'] + options + ['-outfile', path(name + '.jpg'), path('source.ppm')], check=True)
    subprocess.run(['cjpeg', '-arithmetic', '-grayscale', '-outfile', path('cjpeg-arithmetic-grey.jpg'),
                    path('source.pgm')], check=True)
    os.remove(path('source.ppm'))
    os.remove(path('source.pgm'))
    src.save(path('source.png'))
    convert(path('source.png'), '-interlace', 'Plane', '-quality', 80, path('im-progressive.jpg'))
    convert(path('source.png'), '-sampling-factor', '4:2:2', path('im-422.jpg'))
    convert(path('source.png'), '-colorspace', 'CMYK', path('im-cmyk.jpg'))
    os.remove(path('source.png'))


# ---- TIFF -----------------------------------------------------------------------------------

def make_tiff():
    src = picture()
    for compression in (None, 'tiff_lzw', 'tiff_deflate', 'packbits', 'jpeg', 'tiff_adobe_deflate'):
        src.save(path('pil-rgb-%s.tif' % compression), compression=compression)
    src.convert('L').save(path('pil-grey.tif'))
    src.convert('1').save(path('pil-1bit.tif'))
    src.convert('1').save(path('pil-1bit-g4.tif'), compression='group4')
    src.convert('1').save(path('pil-1bit-g3.tif'), compression='group3')
    src.convert('P', palette=Image.ADAPTIVE, colors=60).save(path('pil-palette.tif'))
    src.convert('CMYK').save(path('pil-cmyk.tif'))
    src.convert('YCbCr').save(path('pil-ycbcr.tif'))
    rgba = src.convert('RGBA')
    rgba.putalpha(Image.linear_gradient('L').resize(src.size).point(lambda v: 0 if v < 100 else 255))
    rgba.save(path('pil-rgba.tif'))
    rgba.putalpha(Image.linear_gradient('L').resize(src.size))
    rgba.save(path('pil-rgba-gradient.tif'))
    rgba.save(path('pil-rgba-gradient-lzw.tif'), compression='tiff_lzw')
    src.convert('LAB').save(path('pil-lab.tif'))
    grey = src.convert('L')
    wide = Image.frombytes('I;16', src.size, b''.join(struct.pack('<H', v * 257 + (v & 7)) for v in grey.getdata()))
    wide.save(path('pil-grey16.tif'))
    src.save(path('source.png'))
    src.convert('L').save(path('source-grey.png'))
    for args, name in ((['-depth', 16], 'im-rgb16'),
                       (['-define', 'tiff:tile-geometry=16x16'], 'im-tiled'),
                       (['-compress', 'Zip', '-define', 'tiff:predictor=2'], 'im-zip-predictor'),
                       (['-compress', 'LZW', '-define', 'tiff:predictor=2'], 'im-lzw-predictor'),
                       (['-interlace', 'Plane'], 'im-planar'),
                       (['-define', 'tiff:endian=msb'], 'im-bigendian'),
                       (['-colorspace', 'Lab'], 'im-lab'),
                       (['-colorspace', 'Lab', '-depth', 16], 'im-lab16'),
                       (['-depth', 4, '-colors', 16], 'im-4bit'),
                       (['-define', 'tiff:rows-per-strip=1'], 'im-strip1'),
                       (['-depth', 32, '-define', 'quantum:format=floating-point'], 'im-float')):
        convert(path('source.png'), *args, path(name + '.tif'))
    for depth in (2, 4, 12, 16):
        convert(path('source-grey.png'), '-depth', depth, path('im-grey%d.tif' % depth))
    convert(path('source.png'), 'TIFF64:' + path('im-bigtiff.tif'))
    convert(path('source-grey.png'), '-depth', 16, 'TIFF64:' + path('im-bigtiff-grey16.tif'))
    # libtiff's own copier: CIE L*a*b* from colour, 8 bits and grey L* only.
    subprocess.run(['tiffcp', '-c', 'none', path('im-lab.tif'), path('tiffcp-lab.tif')], check=True)
    subprocess.run(['tiffcp', '-8', path('im-rgb16.tif'), path('tiffcp-bigtiff.tif')], check=True)
    os.remove(path('source.png'))
    os.remove(path('source-grey.png'))


# ---- PNG ------------------------------------------------------------------------------------

def make_png():
    src = picture()
    src.save(path('pil-rgb.png'))
    src.convert('L').save(path('pil-grey.png'))
    src.convert('1').save(path('pil-1bit.png'))
    for colours in (2, 4, 16, 256):
        src.convert('P', palette=Image.ADAPTIVE, colors=colours).save(path('pil-p%d.png' % colours), bits=8)
    rgba = src.convert('RGBA')
    rgba.putalpha(Image.linear_gradient('L').resize(src.size))
    rgba.save(path('pil-rgba.png'))
    src.convert('LA').save(path('pil-la.png'))
    la = src.convert('LA')
    la.putalpha(Image.linear_gradient('L').rotate(90).resize(src.size))
    la.save(path('pil-la-gradient.png'))
    src.save(path('source.png'))
    for args, name in ((['-depth', 16], 'im-rgb16'), (['-interlace', 'PNG'], 'im-interlaced'),
                       (['-colorspace', 'Gray', '-depth', 2], 'im-grey2'),
                       (['-colorspace', 'Gray', '-depth', 4], 'im-grey4'),
                       (['-alpha', 'set', '-channel', 'A', '-evaluate', 'set', '50%'], 'im-half-alpha'),
                       (['-depth', 16, '-colorspace', 'Gray'], 'im-grey16')):
        convert(path('source.png'), *args, path(name + '.png'))
    convert(path('source.png'), '-colors', 8, 'PNG8:' + path('im-p8.png'))
    convert(path('pil-rgba.png'), '-depth', 16, 'PNG64:' + path('im-rgba16.png'))
    os.remove(path('source.png'))
    # Paletted with an alpha for each entry, half of them partly transparent.
    p = src.convert('P', palette=Image.ADAPTIVE, colors=16)
    p.save(path('pil-p16-alpha.png'), transparency=bytes((i * 17) % 256 for i in range(16)))
    p.save(path('pil-p16-one-clear.png'), transparency=3)
    src.save(path('pil-rgb-trns.png'), transparency=src.getpixel((2, 2)))
    for level in (0, 1, 9):
        src.save(path('pil-rgb-level%d.png' % level), compress_level=level)
    for w in (1, 2, 7, 100):
        picture(w, 5, w).save(path('pil-rgb-w%d.png' % w))
    convert(path('pil-rgba.png'), '-interlace', 'PNG', path('im-rgba-interlaced.png'))
    Image.frombytes('I;16', src.size, b''.join(struct.pack('<H', v * 257) for v in src.convert('L').getdata())).save(
        path('pil-grey16.png'))
    src.convert('1').save(path('pil-1bit-optimised.png'), optimize=True)
    src.convert('RGBA').save(path('pil-rgba-opaque.png'))


# ---- WAV ------------------------------------------------------------------------------------

def sox(*args):
    subprocess.run(['sox'] + [str(a) for a in args], check=True, stdout=subprocess.DEVNULL)


def make_wav():
    # A tone of its own frequency in each channel, so a mix-down that swaps channels shows.
    def tone(name, rate, channels, *encoding, seconds=0.2):
        sox('-n', '-r', rate, '-c', channels, *encoding, path(name), 'synth', seconds,
            *[w for c in range(channels) for w in ('sine', 300 + 170 * c)], 'vol', 0.8)
    for encoding, options in (('alaw', ('-e', 'a-law')), ('ulaw', ('-e', 'u-law')),
                              ('ima-adpcm', ('-e', 'ima-adpcm')), ('ms-adpcm', ('-e', 'ms-adpcm')),
                              ('gsm', ('-e', 'gsm-full-rate')),
                              ('float32', ('-e', 'floating-point', '-b', 32)),
                              ('float64', ('-e', 'floating-point', '-b', 64)),
                              ('int24', ('-e', 'signed', '-b', 24)), ('int32', ('-e', 'signed', '-b', 32)),
                              ('uint8', ('-e', 'unsigned', '-b', 8)), ('int16', ('-e', 'signed', '-b', 16))):
        for channels in (1, 2):
            rate = 8000 if encoding == 'gsm' else 22050
            if encoding == 'gsm' and channels == 2:
                continue
            tone('%s-%dch.wav' % (encoding, channels), rate, channels, *options)
    for rate in (8000, 11025, 32000, 44100, 48000, 96000):
        tone('int16-%d.wav' % rate, rate, 2, '-e', 'signed', '-b', 16)
    for channels in (3, 4, 6):
        tone('int16-%dch.wav' % channels, 22050, channels, '-e', 'signed', '-b', 16)
    tone('int24-6ch.wav', 48000, 6, '-e', 'signed', '-b', 24)
    tone('float32-6ch.wav', 48000, 6, '-e', 'floating-point', '-b', 32)
    tone('ima-adpcm-long.wav', 11025, 1, '-e', 'ima-adpcm', seconds=2.5)


# ---- EMF ------------------------------------------------------------------------------------

def emf_record(kind, *values, raw=b''):
    body = b''.join(struct.pack('<I', v & 0xFFFFFFFF) for v in values) + raw
    body += bytes(-len(body) % 4)
    return struct.pack('<II', kind, 8 + len(body)) + body


def emf_file(name, records, dual=False, total_delta=0, tail=b''):
    # A picture of 400 by 300 pixels on a reference device of 1024 by 768 pixels and 270 by
    # 203 mm; the records end with the end record.
    records = list(records) + [emf_record(14, 0, 0, 20)]
    if dual:
        plus = (struct.pack('<I', 0x2B464D45) + struct.pack('<HHII', 0x4001, 1, 28, 16) +
                struct.pack('<IIII', 0xDBC01002, 0, 96, 96))
        records.insert(0, emf_record(70, len(plus), raw=plus))
        # An EMF+ fill with no plain counterpart in the record stream: passed over.
        fill = struct.pack('<I', 0x2B464D45) + struct.pack('<HHII', 0x400A, 0x8000, 24, 12) + bytes(12)
        records.insert(1, emf_record(70, len(fill), raw=fill))
    total = 88 + sum(len(r) for r in records)
    frame = (0, 0, 400 * 27000 // 1024, 300 * 20300 // 768)
    header = struct.pack('<II4i4i4sIIIHHIII2i2i', 1, 88, 0, 0, 399, 299, *frame, b' EMF', 0x10000,
                         total + total_delta, len(records) + 1, 8, 0, 0, 0, 0, 1024, 768, 270, 203)
    with open(path(name), 'wb') as f:
        f.write(header + b''.join(records) + tail)


RED, BLUE = 0x0000FF, 0xFF0000  # as colour references: blue in the high byte


def brushes():
    # Brush 1 red, brush 2 blue, the null pen selected.
    return [emf_record(39, 1, 0, RED, 0), emf_record(39, 2, 0, BLUE, 0), emf_record(37, 0x80000008)]


def points16(pts):
    return b''.join(struct.pack('<hh', x, y) for x, y in pts)


def points32(pts):
    return b''.join(struct.pack('<ii', x, y) for x, y in pts)


def bounds_of(pts):
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return (min(xs), min(ys), max(xs), max(ys))


def xform(m11, m12, m21, m22, dx, dy):
    return struct.pack('<6f', m11, m12, m21, m22, dx, dy)


def dib_record(kind, x, y, w, h, colour, bits=24):
    # A block transfer whose source is a w by h bitmap of one colour (BGR), at 24 bits or as an
    # 8-bit bitmap of a one-entry palette.
    r, g, b = colour
    if bits == 24:
        row = bytes((b, g, r)) * w
        table = b''
    else:
        row = bytes(w)
        table = bytes((b, g, r, 0))
    row += bytes(-len(row) % 4)
    image = row * h
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, bits, 0, len(image), 0, 0, 1 if bits == 8 else 0, 0) + table
    if kind == 76:  # EMR_BITBLT
        fixed = 100
        head = struct.pack('<4i', x, y, x + w - 1, y + h - 1) + struct.pack('<iiiiI', x, y, w, h, 0x00CC0020)
        head += struct.pack('<ii', 0, 0) + xform(1, 0, 0, 1, 0, 0) + struct.pack('<II', 0, 0)
        head += struct.pack('<IIII', fixed, len(info), fixed + len(info), len(image))
    else:  # EMR_STRETCHDIBITS, drawn at twice its size
        fixed = 80
        head = struct.pack('<4i', x, y, x + 2 * w - 1, y + 2 * h - 1) + struct.pack('<iiiiii', x, y, 0, 0, w, h)
        head += struct.pack('<IIIIII', fixed, len(info), fixed + len(info), len(image), 0, 0x00CC0020)
        head += struct.pack('<ii', 2 * w, 2 * h)
    return emf_record(kind, raw=head + info + image)


def make_emf():
    red_box, blue_box = (40, 40, 180, 140), (220, 120, 360, 260)
    square = lambda l, t, r, b: [(l, t), (r, t), (r, b), (l, b)]
    shapes = {
        'rectangle': lambda box: [emf_record(43, *box)],
        'ellipse': lambda box: [emf_record(42, *box)],
        'roundrect': lambda box: [emf_record(44, *box, 30, 30)],
        'polygon16': lambda box: [emf_record(86, *box, 4, raw=points16(square(*box)))],
        'polygon': lambda box: [emf_record(3, *box, 4, raw=points32(square(*box)))],
        'polypolygon16': lambda box: [emf_record(91, *box, 2, 8, 4, 4, raw=points16(
            square(box[0], box[1], (box[0] + box[2]) // 2, box[3]) + square((box[0] + box[2]) // 2, box[1], *box[2:])))],
        'polypolygon': lambda box: [emf_record(8, *box, 1, 4, 4, raw=points32(square(*box)))],
        'path-fill': lambda box: [emf_record(59), emf_record(27, box[0], box[1]), emf_record(54, box[2], box[1]),
                                  emf_record(54, box[2], box[3]), emf_record(54, box[0], box[3]), emf_record(61),
                                  emf_record(60), emf_record(62, *box)],
        'path-polyline16': lambda box: [emf_record(59), emf_record(27, box[0], box[1]),
                                        emf_record(89, *box, 3, raw=points16(square(*box)[1:])), emf_record(61),
                                        emf_record(60), emf_record(62, *box)],
        'path-bezier16': lambda box: [emf_record(59), emf_record(27, box[0], box[1]),
                                      emf_record(88, *box, 3, raw=points16([(box[2], box[1]), (box[2], box[1]),
                                                                            (box[2], box[3])])),
                                      emf_record(54, box[0], box[3]), emf_record(61), emf_record(60),
                                      emf_record(62, *box)],
        'path-polypolyline16': lambda box: [emf_record(59), emf_record(90, *box, 1, 4, 4, raw=points16(square(*box))),
                                            emf_record(61), emf_record(60), emf_record(62, *box)],
        'path-polypolyline': lambda box: [emf_record(59), emf_record(7, *box, 2, 6, 3, 3, raw=points32(
            square(*box)[:3] + [square(*box)[2], square(*box)[3], square(*box)[0]])), emf_record(60),
                                          emf_record(62, *box)],
        'path-strokeandfill': lambda box: [emf_record(59), emf_record(27, box[0], box[1]),
                                           emf_record(54, box[2], box[1]), emf_record(54, box[2], box[3]),
                                           emf_record(54, box[0], box[3]), emf_record(61), emf_record(60),
                                           emf_record(63, *box)],
    }
    for name, draw in shapes.items():
        emf_file('%s.emf' % name, brushes() + [emf_record(37, 1)] + draw(red_box) + [emf_record(37, 2)] + draw(blue_box))
    rect = shapes['rectangle']
    # World transforms: the shapes are drawn at half their place and scaled up, or moved.
    half = lambda b: tuple(v // 2 for v in b)
    emf_file('worldtransform-set.emf', brushes() + [emf_record(35, raw=xform(2, 0, 0, 2, 0, 0)), emf_record(37, 1)] +
             rect(half(red_box)) + [emf_record(37, 2)] + rect(half(blue_box)))
    emf_file('worldtransform-modify-right.emf', brushes() + [emf_record(37, 1)] + rect(red_box) +
             [emf_record(36, raw=xform(1, 0, 0, 1, 20, 10) + struct.pack('<I', 3)), emf_record(37, 2)] + rect(tuple(v - d for v, d in zip(blue_box, (20, 10, 20, 10)))))
    emf_file('worldtransform-modify-left.emf', brushes() + [emf_record(36, raw=xform(2, 0, 0, 2, 0, 0) + struct.pack('<I', 2)),
                                                            emf_record(37, 1)] + rect(half(red_box)) +
             [emf_record(37, 2)] + rect(half(blue_box)))
    emf_file('worldtransform-identity.emf', brushes() + [emf_record(35, raw=xform(2, 0, 0, 2, 0, 0)),
                                                         emf_record(36, raw=xform(1, 0, 0, 1, 0, 0) + struct.pack('<I', 1)),
                                                         emf_record(37, 1)] + rect(red_box) + [emf_record(37, 2)] +
             rect(blue_box))
    # Mapping modes: a window of twice the picture onto the viewport, and origins.
    emf_file('mapmode-anisotropic.emf', brushes() + [emf_record(17, 8), emf_record(9, 800, 600), emf_record(11, 400, 300),
                                                     emf_record(37, 1)] + rect(tuple(v * 2 for v in red_box)) +
             [emf_record(37, 2)] + rect(tuple(v * 2 for v in blue_box)))
    emf_file('mapmode-isotropic.emf', brushes() + [emf_record(17, 7), emf_record(9, 800, 600), emf_record(11, 400, 300),
                                                   emf_record(37, 1)] + rect(tuple(v * 2 for v in red_box)) +
             [emf_record(37, 2)] + rect(tuple(v * 2 for v in blue_box)))
    emf_file('worldtransform-translate.emf', brushes() + [emf_record(35, raw=xform(1, 0, 0, 1, 40, 40)),
                                                          emf_record(37, 1)] +
             rect(tuple(v - 40 for v in red_box)) + [emf_record(37, 2)] + rect(tuple(v - 40 for v in blue_box)))
    # A brush deleted and its handle made again for the second shape; a stock brush between.
    emf_file('handle-reused.emf', [emf_record(39, 1, 0, RED, 0), emf_record(37, 0x80000008), emf_record(37, 1)] +
             rect(red_box) + [emf_record(37, 0x80000000), emf_record(40, 1), emf_record(39, 1, 0, BLUE, 0),
                              emf_record(37, 1)] + rect(blue_box))
    # An extended pen round 16-bit poly-polygons: a cosmetic pen of the fill's colour.
    def pen(handle, colour, width):
        return emf_record(95, handle, 52, 0, 0, 0, 0x10000 | 0x2000, width, 0, colour, 0, 0)
    emf_file('polypolygon16-extpen.emf', brushes() + [pen(3, RED, 4), emf_record(37, 3), emf_record(37, 1)] +
             shapes['polypolygon16'](red_box) + [pen(4, BLUE, 4), emf_record(37, 4), emf_record(37, 2)] +
             shapes['polypolygon16'](blue_box))
    emf_file('path-strokeandfill-extpen.emf', brushes() + [pen(3, RED, 6), emf_record(37, 3), emf_record(37, 1)] +
             shapes['path-strokeandfill'](red_box) + [pen(4, BLUE, 6), emf_record(37, 4), emf_record(37, 2)] +
             shapes['path-strokeandfill'](blue_box))
    # Block transfers carrying their bitmap.
    emf_file('bitblt.emf', [dib_record(76, 40, 40, 140, 100, (255, 0, 0)), dib_record(76, 220, 120, 140, 140, (0, 0, 255))])
    emf_file('stretchdibits.emf', [dib_record(81, 40, 40, 70, 50, (255, 0, 0)), dib_record(81, 220, 120, 70, 70, (0, 0, 255))])
    emf_file('stretchdibits-8bit.emf', [dib_record(81, 40, 40, 70, 50, (255, 0, 0), 8),
                                        dib_record(81, 220, 120, 70, 70, (0, 0, 255), 8)])
    # Dual files, comments, a header total that misses the file's size, bytes after the end.
    plain = brushes() + [emf_record(37, 1)] + rect(red_box) + [emf_record(37, 2)] + rect(blue_box)
    emf_file('dual-emfplus.emf', plain, dual=True)
    emf_file('comments.emf', [emf_record(70, 8, raw=b'GDIC\0\0\0\0')] + plain + [emf_record(70, 4, raw=b'abcd')])
    emf_file('total-beyond-file.emf', plain, total_delta=64)
    emf_file('total-short.emf', plain, total_delta=-40)
    emf_file('bytes-after-end.emf', plain, tail=bytes(24))
    emf_file('clip-rectangle.emf', brushes() + [emf_record(30, 0, 0, 400, 300), emf_record(37, 1)] + rect(red_box) +
             [emf_record(37, 2)] + rect(blue_box))
    emf_file('polyfillmode-winding.emf', brushes() + [emf_record(19, 2), emf_record(37, 1)] + shapes['polygon16'](red_box) +
             [emf_record(37, 2)] + shapes['polygon16'](blue_box))


MAKERS = {'bmp': make_bmp, 'gif': make_gif, 'jpeg': make_jpeg, 'tiff': make_tiff, 'png': make_png, 'wav': make_wav, 'emf': make_emf}

if __name__ == '__main__':
    FOLDER = sys.argv[2]
    os.makedirs(FOLDER, exist_ok=True)
    MAKERS[sys.argv[1]]()
