// Draws laid-out pages: on any painter (printer, preview), into a PDF file and into an image.
#pragma once

#include <string>

#include <QImage>

#include "Report/PageModel.h"

class QPainter;

namespace report {

// Draws a page with its top-left paper corner at the painter's origin; dotsPerMm is the scale of
// the painter's device, whose resolution also sizes the fonts.
void RenderPage(QPainter& painter, const Page& page, double dotsPerMm);

// Writes every page into a PDF file (path in system bytes); false when the file cannot be written.
bool SavePdf(const Document& doc, const std::string& path);

// The page on white paper at the given resolution.
QImage RenderImage(const Page& page, double dpi);
bool SavePng(const Page& page, const std::string& path, double dpi = 150.0);

}  // namespace report
