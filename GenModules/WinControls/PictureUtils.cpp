// Loading pictures from byte buffers.
#include "WinControls/PictureUtils.h"

#include <algorithm>

#include <QBuffer>
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include "QelUtils/QelBuf.h"
#include "Vcl/Exceptions.h"

namespace {

// Copies the bytes, so the result does not depend on the buffer's lifetime.
QByteArray BytesOf(const QelBuf& buffer) {
  return QByteArray(buffer.GetData(), static_cast<qsizetype>(buffer.GetSize()));
}

}  // namespace

void LoadBitmapFromBuf(const QelBuf& buffer, QPixmap& bitmap) {
  if (buffer.IsEmpty()) return;
  // Decoding goes into a local picture, so a failure throws before the caller's bitmap is touched.
  QPixmap loaded;
  if (!loaded.loadFromData(BytesOf(buffer))) throw vcl::EInvalidGraphic("A kép nem érvényes bitkép.");
  bitmap = loaded;
}

void LoadIconFromBuf(const QelBuf& buffer, QIcon& icon) {
  if (buffer.IsEmpty()) return;
  QByteArray bytes = BytesOf(buffer);
  QBuffer device(&bytes);
  device.open(QIODevice::ReadOnly);
  QImageReader reader(&device, "ICO");
  QIcon loaded;
  // A count of 0 or less still gives one read attempt.
  const int count = std::max(1, reader.imageCount());
  for (int i = 0; i < count; ++i) {
    QImage image;
    // The reader already stands at the first image, so only later ones need a jump. If the second
    // of three fails, the loop ends and the icon keeps the first size; the error below is raised
    // only when none was read.
    if ((i > 0 && !reader.jumpToImage(i)) || !reader.read(&image)) break;
    loaded.addPixmap(QPixmap::fromImage(image));
  }
  if (loaded.isNull()) throw vcl::EInvalidGraphic("A kép nem érvényes ikon.");
  icon = loaded;
}
