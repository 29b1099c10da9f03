// Pictures from byte buffers: bitmaps and icons load, an empty buffer changes nothing, and bytes
// that are no picture raise the picture error without touching the target.
#include "WinControls/PictureUtils.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "QelUtils/QelBuf.h"
#include "Vcl/Exceptions.h"

namespace {

// Builds the test pictures in memory, with Qt writing a red square in the given format into a
// QelBuf, and feeds them to the bitmap and icon loaders. The loaders also get an empty and an
// unreadable buffer, after which the target must be as it was before the call.
QelBuf PictureBytes(const char* format, int size) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  // A Qt image writer missing for the format shows up here and not as a failure of the loader.
  EXPECT_TRUE(image.save(&device, format));
  QelBuf buffer;
  buffer.SetData(bytes.constData(), static_cast<size_t>(bytes.size()));
  return buffer;
}

TEST(PictureUtils, ABitmapLoadsFromItsBytes) {
  QPixmap bitmap;
  LoadBitmapFromBuf(PictureBytes("BMP", 12), bitmap);
  EXPECT_EQ(QSize(12, 12), bitmap.size());
  EXPECT_EQ(QColor(Qt::red), bitmap.toImage().pixelColor(5, 5));
}

TEST(PictureUtils, AnEmptyBufferLeavesThePictureAsItWas) {
  QPixmap bitmap(3, 3);
  LoadBitmapFromBuf(QelBuf(), bitmap);
  EXPECT_EQ(QSize(3, 3), bitmap.size());
  QIcon icon;
  LoadIconFromBuf(QelBuf(), icon);
  EXPECT_TRUE(icon.isNull());
}

TEST(PictureUtils, BytesThatAreNoPictureRaiseAndLeaveTheTargetUnchanged) {
  QelBuf junk("nem kép");
  QPixmap bitmap(3, 3);
  EXPECT_THROW(LoadBitmapFromBuf(junk, bitmap), vcl::EInvalidGraphic);
  EXPECT_EQ(QSize(3, 3), bitmap.size());
  QIcon icon;
  EXPECT_THROW(LoadIconFromBuf(junk, icon), vcl::EInvalidGraphic);
  EXPECT_TRUE(icon.isNull());
}

TEST(PictureUtils, AnIconLoadsFromItsBytes) {
  QIcon icon;
  LoadIconFromBuf(PictureBytes("ICO", 16), icon);
  ASSERT_FALSE(icon.isNull());
  // value(0) gives an invalid size for an empty list, so the check fails instead of reading past
  // the end.
  EXPECT_EQ(QSize(16, 16), icon.availableSizes().value(0));
}

}  // namespace
