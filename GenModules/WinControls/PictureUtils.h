// Pictures kept as bytes in a QelBuf (a logo on a printout, the icons of the rights editor)
// loaded into the window layer's picture objects.
#pragma once

class QelBuf;
class QIcon;
class QPixmap;

// A buffer with bytes replaces the bitmap with the picture they hold; an empty buffer leaves it
// as it was. Bytes that are no picture raise vcl::EInvalidGraphic and leave the bitmap unchanged.
void LoadBitmapFromBuf(const QelBuf& buffer, QPixmap& bitmap);
// The same for an icon (every size the icon bytes hold).
void LoadIconFromBuf(const QelBuf& buffer, QIcon& icon);
