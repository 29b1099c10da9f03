// What the certificate pages' frames are alike: a widget with the vehicle panel whose toolbar takes
// the focus whenever the frame is entered, with the work sheet, the clerk, the technical-data grid,
// the plaque colour and the save button under the same names; and the measuring frames' grid with
// its OBD box and the visual-inspection list, the qualification and the issuer.
#pragma once

#include <string>
#include <vector>

#include <QWidget>

#include "CertificatePage.h"
#include "PageControls.h"
#include "VehiclePanel.h"

class QFocusEvent;
class TTanusitvanyBase;

namespace certificate_page {

class PageFrame : public QWidget, public VehiclePanel {
public:
  explicit PageFrame(QWidget* owner) : QWidget(owner) {}

  void FrameEnter();

  QWidget* ToolBar1 = nullptr;
  QelCustomMaskEdit* meMunkalapszam = nullptr;
  vcl::TEdit* ebUgyintezo = nullptr;
  vcl::TStringGrid* sgTechnikaiAdatok = nullptr;
  vcl::TComboBox* cbPlakettSzin = nullptr;
  QPushButton* bibMent = nullptr;

protected:
  // The frame's enter event.
  void focusInEvent(QFocusEvent* event) override;
};

class MeasuringFrame : public PageFrame {
public:
  using PageFrame::PageFrame;

  // The grid's handlers.
  std::string sgTechnikaiAdatokGetEditMask(int col, int row);
  void sgTechnikaiAdatokSetEditText(int col, int row, const std::string& text);
  void sgTechnikaiAdatokSelectCell(int col, int row);
  void sgTechnikaiAdatokExit();
  void sgTechnikaiAdatokKeyPress(char& key);
  void cbOBDClick();
  void lvSzemrevetelezesDblClick();
  void lvSzemrevetelezesKeyPress(char& key);
  // The vehicle panel's controls.
  certificate_page::VehicleLabels VehicleLabels() const;

  QLabel* laErv = nullptr;
  vcl::TListView* lvSzemrevetelezes = nullptr;
  QWidget* pOBD = nullptr;
  QCheckBox* cbOBD = nullptr;
  vcl::TComboBox* cbFelulvizsgalatMinositese = nullptr;
  vcl::TEdit* ebFelulvizsgalatVegzo = nullptr;

protected:
  // What the page's module measures with: its certificate context and measurement types, and what
  // the build wrote into the two rows the OBD box takes over, restored when the box is cleared.
  struct Measuring {
    TTanusitvanyBase& context;
    const std::vector<PageModule::Meres_tipus>& types;
    const std::vector<std::string>& builtRow5;
    const std::vector<std::string>& builtRow6;
  };
  virtual Measuring Measured() const = 0;
  // The module's save actions recomputed after a change.
  virtual void ChangeMade() = 0;
  // The technology group's controls taken as the frame's own; its issuer button, which each page
  // names itself.
  QPushButton* TakeTechnology(const page_controls::TechnologyControls& tc);
  // The grid's and the list's handlers bound; `keyWithoutObd`, a key typed while the OBD box is
  // cleared counts as a change too.
  void BindMeasuring(bool keyWithoutObd);

private:
  void NormalizeCurrentCell();

  bool keyWithoutObd_ = true;
};

}  // namespace certificate_page
