// A vehicle model's factory data (idle speed, CO, HC, lambda, opacity ...) as one block, read from
// the catalogue's technical data lines and written back as the station's own lines. One code table
// for both directions, shared by the station's pages and the instrument library's frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AutoDataSt.h"

// A zero number, a zero character or an empty text is a value not given.
struct TechnicalFactoryData {
  int32_t engineTemperature = 0;
  int32_t idleSpeedMin = 0;
  int32_t idleSpeedMax = 0;
  char ignitionAdvance[31] = {};
  char dwellAngle[31] = {};
  double idleCoMin = 0;
  double idleCoMax = 0;
  double idleHcMin = 0;
  double idleHcMax = 0;
  int32_t raisedIdleSpeedMin = 0;
  int32_t raisedIdleSpeedMax = 0;
  double raisedIdleCoMin = 0;
  double raisedIdleCoMax = 0;
  int32_t cutOffSpeedMin = 0;
  int32_t cutOffSpeedMax = 0;
  double speedHold = 0;
  double conditioningTime = 0;
  double opacityMin = 0;
  double opacityMax = 0;
  char measuringMode = 0;
  char probeSize = 0;
  double lambdaMin = 0;
  double lambdaMax = 0;
  double calculatedLambdaMin = 0;
  double calculatedLambdaMax = 0;
};

// The block of a model's lines: AUTODATA codes first, then AUDATA ones over them, each line's
// station value before its factory value, decimal commas read as points. The ignition-timing and
// dwell-angle parts of the model's source (au) are joined with "-" whatever the lines' order, cut
// at the field's 30 characters.
TechnicalFactoryData ReadFactoryData(const std::vector<AutoDataSt>& lines, bool au, bool petrol);

// The block's given values as catalogue lines under the codes of the AUDATA source (au) or the
// AUTODATA one, in the code table's order; the petrol flag picks the codes of the shared fields.
std::vector<SDataSt> FactoryDataLines(const TechnicalFactoryData& block, bool petrol, bool au);
