// The thirteen variables of the main procedure, static for the whole run.
#pragma once

#include <cstdint>

namespace app {

struct Variables {
  char ch100[100];          // the file name typed by the user
  char ch8[8];              // the name field of the current source block
  std::int32_t n;           // number of sources announced by the file
  std::int32_t i;           // loop counter over the sources
  std::int32_t inr;         // source number field of the current block
  float x, y;               // coordinates of the current source
  float q;                  // emission of substance no. 1 of the current source
  float xqsum, yqsum, qsum; // running sums of x*q, y*q and q
  float xc, yc;             // the centroid
};

// Fills every byte of every variable with the undefined pattern.
void fill_undefined(Variables &v);

} // namespace app
