#include "effects/spark.h"

// Sparks and fire arrive with their own module.
void Sparking() {}
void Fire() {}
