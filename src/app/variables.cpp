// The thirteen variables of the main procedure.
#include "app/variables.h"

#include "diag/undefined.h"

namespace app {

void fill_undefined(Variables &v) {
  // Each variable on its own, so that no padding between them matters.
  diag::fill_undefined(v.ch100, sizeof v.ch100);
  diag::fill_undefined(v.ch8, sizeof v.ch8);
  diag::fill_undefined(&v.n, sizeof v.n);
  diag::fill_undefined(&v.i, sizeof v.i);
  diag::fill_undefined(&v.inr, sizeof v.inr);
  diag::fill_undefined(&v.x, sizeof v.x);
  diag::fill_undefined(&v.y, sizeof v.y);
  diag::fill_undefined(&v.q, sizeof v.q);
  diag::fill_undefined(&v.xqsum, sizeof v.xqsum);
  diag::fill_undefined(&v.yqsum, sizeof v.yqsum);
  diag::fill_undefined(&v.qsum, sizeof v.qsum);
  diag::fill_undefined(&v.xc, sizeof v.xc);
  diag::fill_undefined(&v.yc, sizeof v.yc);
}

} // namespace app
