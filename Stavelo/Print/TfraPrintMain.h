// The print centre frame: three pages (by vehicle, by log or proof sheet, by log or voucher) with
// toolbars bound to the module's actions, the vehicle panel and the lists the module fills; its
// handlers start the module's typing delays, lists and reprints.
#pragma once

#include <QPointer>
#include <QWidget>

#include "dm_PrintMain.h"

class QGroupBox;
class QLabel;
class QTabWidget;
class QToolButton;
class QelCustomMaskEdit;

class TfraPrintMain : public QWidget {
  Q_OBJECT
public:
  TfraPrintMain(QWidget* owner, TdmPrintMain* module);
  ~TfraPrintMain() override;

  TdmPrintMain* Module() const { return dm_; }

  void PageControl1Change();
  void meNaploszamChange();
  void meIglapszamChange();
  void meBizszamChange();
  void lvNaplokChange();
  void lvBizNaploChange();
  void lvTanusitvanyokDblClick();
  void lvNaplokDblClick();
  void lvIglapokDblClick();
  void lvBizSzamDblClick();

  QTabWidget* PageControl1;
  QWidget* tsJarmu;
  QWidget* tsNaplo;
  QWidget* tsBizNaplo;
  QWidget* tbCar;
  QToolButton* tbCancelCar;
  QToolButton* tbSearchRegCar;
  QToolButton* tbSearchFrameCar;
  QToolButton* tbPrintTanCar;
  QGroupBox* GroupBox1;
  QGroupBox* GroupBox2;
  QGroupBox* GroupBox3;
  QLabel* lRendszam;
  QLabel* lGyartmany;
  QLabel* lTipusKivitel;
  QLabel* lAlvazszam;
  QLabel* lHajtoanyag;
  QLabel* lGyartmanyKodszam;
  QLabel* lTipusKodszam;
  QLabel* lMotorTipusJel;
  QLabel* lMotorKivitelKeverek;
  QLabel* lGyartasiEv;
  QelCustomMaskEdit* meForgHelyEv;
  QLabel* lJarmufajta;
  QLabel* lKornyOsztaly;
  QLabel* lHasznalatModja;
  vcl::TListView* lvTanusitvanyok;

  QWidget* tbNap;
  QToolButton* tbCancelNap;
  QToolButton* tbPrintNapNap;
  QToolButton* tbPrintNapCar;
  QWidget* pnlMain;
  QGroupBox* gbNaplo;
  QLabel* lblIglap;
  QelCustomMaskEdit* meNaploszam;
  vcl::TListView* lvNaplok;
  QGroupBox* gbIglap;
  QLabel* lblIglapszam;
  QelCustomMaskEdit* meIglapszam;
  vcl::TListView* lvIglapok;

  QWidget* tbBiz;
  QToolButton* tbCancelBiz;
  QToolButton* tbPrintTanBiz;
  QWidget* pnlBizMain;
  QGroupBox* gbBizNaplo;
  QLabel* lblBizNaplo;
  QelCustomMaskEdit* meBizNaploszam;
  vcl::TListView* lvBizNaplo;
  QGroupBox* gbBizBizszam;
  QLabel* lblBizszam;
  QelCustomMaskEdit* meBizszam;
  vcl::TListView* lvBizSzam;

protected:
  void showEvent(QShowEvent* event) override;

private:
  // The module may go first at the end of the run.
  QPointer<TdmPrintMain> dm_;
};

// The program-wide frame, made hidden at first show; null while none exists.
extern TfraPrintMain* fraPrintMain;
