/*
 * Looks the database handler up in the shared module at each use instead of keeping it, so a
 * handler that arrives with the login is picked up without telling the pages.
 */
#include "ModuleCore.h"

#include <QColor>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QtGlobal>

#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/MessageBox.h"

namespace masterdata {

// Dereferences without a test of its own, so a caller asks Ready first.
DbHandler& ModuleDb::Db() const { return *shared_->GetDbHandler(); }

bool ModuleDb::Ready(const char* where) const {
  if (shared_ != nullptr && shared_->GetDbHandler() != nullptr) return true;
  qWarning("%s::%s: no database handler before the login; refused", module_, where);
  return false;
}

vcl::TImageList* NewRightImages(QObject* owner) {
  auto* images = new vcl::TImageList(owner);
  images->setObjectName("imlJogok");
  // The colour order fixes the picture numbers RightLines hands out: gray 0, green 1, red 2.
  if (qGuiApp != nullptr)
    for (const QColor& color : {QColor(Qt::lightGray), QColor(Qt::darkGreen), QColor(Qt::darkRed)}) {
      QPixmap square(16, 16);
      square.fill(color);
      images->Add(QIcon(square));
    }
  return images;
}

void RegistryModule::ReportWrite(int code, const char* suffix) {
  shared_->ShowMessage(DbHandler::GetErrorText(code) + suffix, "Hiba történt", vcl::MB_OK);
}

}  // namespace masterdata
