// The base of the printouts built on the shared blocks (the title block and the vehicle grid):
// the printout frame's geometry and the two title cells, read from the printout's own copy of its
// data. Each printout keeps its bands, its data and its own sections.
#pragma once

#include <string>

#include "QelReports/qr_TabBase.h"

template <class Data>
class TqrBlocksView : public TqrTabBase {
public:
  // The title block's left cell (station name and address) and right cell (serial and log number);
  // each answers the y below it.
  long double BuildHeadLeft(long double top, long double left, long double width);
  long double BuildHeadRight(long double top, long double left, long double width);

  long double m_ContentWidth;
  long double m_RowGap = 0.5L;
  long double m_TextHeight = 4.0L;

protected:
  // `data` is the printout's own copy, read only when the blocks are built.
  TqrBlocksView(QObject* owner, const Data& data) : TqrTabBase(owner), m_BlockData(data) {}

  // The title block on the current band, the two cells beside each other under `title` and `decree`.
  void BuildTitleBlock(const std::string& title, const char* decree);
  // The vehicle identification grid on the current band; with obdCell the OBD system in its heading row.
  void BuildCarBlock(bool obdCell);

private:
  const Data& m_BlockData;
};
