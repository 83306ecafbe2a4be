// render-image SOURCE.svg OUTPUT WIDTH HEIGHT: draws one of our SVG pictures at the size its
// name asks for, as PNG, ICO or GIF by the output's suffix. Runs at build time only.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

// Qt reads GIF but does not write it. Pixels go out as 9-bit codes, one per pixel, with a clear
// code often enough that the decoder's table never grows to 10 bits: larger than real LZW, but
// every decoder reads it, and the splash picture is small.
QByteArray gifData(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    QVector<QRgb> palette = image.colorTable();
    palette.resize(256, qRgb(255, 255, 255));

    QByteArray out("GIF89a");
    auto word = [&out](int value) {
        out.append(char(value & 0xff));
        out.append(char((value >> 8) & 0xff));
    };
    word(image.width());
    word(image.height());
    out.append(char(0xf7)); // global colour table of 256 entries, 8 bits per primary
    out.append(char(0));
    out.append(char(0));
    for (QRgb colour : palette) {
        out.append(char(qRed(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qBlue(colour)));
    }
    out.append(',');
    word(0);
    word(0);
    word(image.width());
    word(image.height());
    out.append(char(0));
    out.append(char(8)); // minimum code size

    constexpr int clearCode = 256;
    constexpr int endCode = 257;
    constexpr int codesPerClear = 250;
    QByteArray codes;
    quint32 buffer = 0;
    int bits = 0;
    auto put = [&](int code) {
        buffer |= quint32(code) << bits;
        bits += 9;
        while (bits >= 8) {
            codes.append(char(buffer & 0xff));
            buffer >>= 8;
            bits -= 8;
        }
    };
    int sinceClear = codesPerClear;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (sinceClear == codesPerClear) {
                put(clearCode);
                sinceClear = 0;
            }
            put(line[x]);
            ++sinceClear;
        }
    }
    put(endCode);
    if (bits > 0)
        codes.append(char(buffer & 0xff));
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));
    out.append(';');
    return out;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: render-image SOURCE.svg OUTPUT WIDTH HEIGHT\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    const QSize size(QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt());
    QSvgRenderer renderer(source);
    if (!renderer.isValid() || size.isEmpty()) {
        std::fprintf(stderr, "render-image: cannot read %s\n", argv[1]);
        return 1;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();

    if (output.endsWith(QLatin1String(".gif"))) {
        QFile file(output);
        const QByteArray data = gifData(image);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
            std::fprintf(stderr, "render-image: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    QImageWriter writer(output);
    if (!writer.write(image)) {
        std::fprintf(stderr, "render-image: %s: %s\n", argv[2], qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
