/* Ramps a set point from 0 to 100 in steps of 2.5 every 50 ms, then holds
   it: the set point in debug float 0, the step number in debug register 1. */
#include "zarvo_macro.h"

#define RAMP_TOP 100.0f
#define RAMP_STEP 2.5f

struct RampState {
    float setPoint;
    int step;
};

static struct RampState state = { 0.0f, 0 };

int main(void)
{
    while (!ZarvoStopRequested() && state.setPoint < RAMP_TOP) {
        state.setPoint += RAMP_STEP;
        ++state.step;
        ZarvoSetDebugFloat(0, state.setPoint);
        ZarvoSetDebugRegister(1, state.step);
        ZarvoSleep(50);
    }
    ZarvoSendText("ramp at top\n");
    while (!ZarvoStopRequested())
        ZarvoSleep(100);
    return 0;
}
