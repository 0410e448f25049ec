// The thirteen variables of the main procedure.
#include "app/variables.h"

#include "ending/undefined.h"

namespace app {

void fill_undefined(Variables &v) {
  // Each variable on its own, so that no padding between them matters.
  ending::fill_undefined(v.ch100, sizeof v.ch100);
  ending::fill_undefined(v.ch8, sizeof v.ch8);
  ending::fill_undefined(&v.n, sizeof v.n);
  ending::fill_undefined(&v.i, sizeof v.i);
  ending::fill_undefined(&v.inr, sizeof v.inr);
  ending::fill_undefined(&v.x, sizeof v.x);
  ending::fill_undefined(&v.y, sizeof v.y);
  ending::fill_undefined(&v.q, sizeof v.q);
  ending::fill_undefined(&v.xqsum, sizeof v.xqsum);
  ending::fill_undefined(&v.yqsum, sizeof v.yqsum);
  ending::fill_undefined(&v.qsum, sizeof v.qsum);
  ending::fill_undefined(&v.xc, sizeof v.xc);
  ending::fill_undefined(&v.yc, sizeof v.yc);
}

} // namespace app
