/* Companion code linked into every C macro: the signature by which the
   loader tells a C macro from a BASIC one, the entry the start-up code
   calls, and the macro API. */
#include "zarvo_macro.h"

int main(void);

/* Exactly the 15 signature bytes, no terminating zero; the linker script
   keeps the section although nothing refers to it. */
__attribute__((used, section(".macro_signature")))
const char zarvoMacroSignature[15] = "ZARVO+_+_+MACRO";

/* Every service of the API is a call of the controller's firmware: the
   service number in $v0, its arguments in $a0 and $a1, then a system call;
   the firmware answers in $v0. A wait is one call, so the processor belongs
   to the firmware while the macro sleeps. The firmware knows the services
   by these numbers. */
enum ZarvoFirmwareService {
    ZARVO_SET_DEBUG_REGISTER = 1,
    ZARVO_SET_DEBUG_FLOAT = 2,
    ZARVO_SEND_TEXT = 3,
    ZARVO_SLEEP = 4,
    ZARVO_MILLISECONDS = 5,
    ZARVO_STOP_REQUESTED = 6
};

static unsigned int ZarvoFirmwareCall(unsigned int service, unsigned int first, unsigned int second)
{
    register unsigned int answer __asm__("$2") = service;
    register unsigned int argument0 __asm__("$4") = first;
    register unsigned int argument1 __asm__("$5") = second;

    __asm__ volatile("syscall" : "+r"(answer) : "r"(argument0), "r"(argument1) : "memory");
    return answer;
}

/* main's value goes back to the firmware, which reports it when the macro ends. */
int ZarvoRunMacro(void)
{
    return main();
}

void ZarvoSetDebugRegister(int index, int value)
{
    if (index >= 0 && index < ZARVO_DEBUG_REGISTER_COUNT)
        ZarvoFirmwareCall(ZARVO_SET_DEBUG_REGISTER, (unsigned int)index, (unsigned int)value);
}

void ZarvoSetDebugFloat(int index, float value)
{
    union {
        float value;
        unsigned int bits;
    } number;

    number.value = value;
    if (index >= 0 && index < ZARVO_DEBUG_FLOAT_COUNT)
        ZarvoFirmwareCall(ZARVO_SET_DEBUG_FLOAT, (unsigned int)index, number.bits);
}

void ZarvoSendText(const char *text)
{
    ZarvoFirmwareCall(ZARVO_SEND_TEXT, (unsigned int)text, ZARVO_TEXT_MAX);
}

void ZarvoSleep(unsigned int milliseconds)
{
    ZarvoFirmwareCall(ZARVO_SLEEP, milliseconds, 0);
}

unsigned int ZarvoMilliseconds(void)
{
    return ZarvoFirmwareCall(ZARVO_MILLISECONDS, 0, 0);
}

int ZarvoStopRequested(void)
{
    return ZarvoFirmwareCall(ZARVO_STOP_REQUESTED, 0, 0) != 0;
}
