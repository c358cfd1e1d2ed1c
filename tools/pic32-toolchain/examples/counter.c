/* Counts seconds in debug register 0, shows the elapsed time in minutes in
   debug float 0 and reports every tenth second as a text message. */
#include "zarvo_macro.h"

static const char *const milestones[] = { "ten seconds\n", "twenty seconds\n", "thirty seconds\n" };
static int count = 0;

int main(void)
{
    while (!ZarvoStopRequested()) {
        ZarvoSleep(1000);
        ++count;
        ZarvoSetDebugRegister(0, count);
        ZarvoSetDebugFloat(0, (float)count / 60.0f);
        if (count % 10 == 0)
            ZarvoSendText(count <= 30 ? milestones[count / 10 - 1] : "still counting\n");
    }
    return count;
}
