// The process entry point.
#include "app/start_program.h"
#include "app/variables.h"

namespace {
app::Variables variables;
} // namespace

int main() { app::start_program(variables); }
