// INPUTS DF-brg/sig and PwrHtGain on the own record.
#include "app/own_station_inputs.h"

#include "base/app_state.h"
#include "base/position_store.h"
#include "df/df_bearing.h"
#include "df/phg.h"
#include "map/tracking.h"

namespace {

void storeOwnRecord(const Record80& record) {
  // Index 0 is the own station. Storing comes first, so the read-out refresh finds the new record
  // in place.
  storeRecord(0, record);
  refreshCursorReadout();
}

}  // namespace

void enterOwnDfBearing() {
  Record80 work = app.plist[0];
  enterDfBearing(work, true);
  storeOwnRecord(work);
}

void enterOwnPowerHeightGain() {
  Record80 work = app.plist[0];
  enterPowerHeightGain(PhgMode::PowerHeightGain, work);
  // The copy is stored even when the entry left it unchanged.
  storeOwnRecord(work);
}
