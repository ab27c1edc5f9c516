// Placeholder until the front-end screens are written.
#include "frontend/frontend.h"
void ResetTitleAnimation() {}
void StepFrontEnd() {}
void StepCredits() {}
