/* Companion code linked into every C macro: the signature by which the
   loader tells a C macro from a BASIC one, the entry the start-up code
   calls, and the macro API. */
#include "zarvo_macro.h"

int main(void);

/* Exactly the 15 signature bytes, no terminating zero; the linker script
   keeps the section although nothing refers to it. */
__attribute__((used, section(".macro_signature")))
const char zarvoMacroSignature[15] = "ZARVO+_+_+MACRO";

/* The firmware and the macro talk through this block at the start of the
   macro's data memory. The firmware clears it before it starts the macro,
   then keeps ticks and stopRequested up to date and copies out what the
   macro writes. */
struct ZarvoMailbox {
    volatile unsigned int ticks;
    volatile unsigned int stopRequested;
    volatile int exitCode;
    volatile int debugRegisters[ZARVO_DEBUG_REGISTER_COUNT];
    volatile float debugFloats[ZARVO_DEBUG_FLOAT_COUNT];
    /* A text is pending while textPosted differs from textTaken. */
    volatile unsigned int textPosted;
    volatile unsigned int textTaken;
    volatile char text[ZARVO_TEXT_MAX + 1];
};

__attribute__((used, section(".zarvo_mailbox")))
struct ZarvoMailbox zarvoMailbox;

void ZarvoRunMacro(void)
{
    zarvoMailbox.exitCode = main();
}

void ZarvoSetDebugRegister(int index, int value)
{
    if (index >= 0 && index < ZARVO_DEBUG_REGISTER_COUNT)
        zarvoMailbox.debugRegisters[index] = value;
}

void ZarvoSetDebugFloat(int index, float value)
{
    if (index >= 0 && index < ZARVO_DEBUG_FLOAT_COUNT)
        zarvoMailbox.debugFloats[index] = value;
}

void ZarvoSendText(const char *text)
{
    unsigned int length = 0;

    while (zarvoMailbox.textTaken != zarvoMailbox.textPosted && !zarvoMailbox.stopRequested)
        ;
    while (length < ZARVO_TEXT_MAX && text[length] != '\0') {
        zarvoMailbox.text[length] = text[length];
        ++length;
    }
    zarvoMailbox.text[length] = '\0';
    ++zarvoMailbox.textPosted;
}

void ZarvoSleep(unsigned int milliseconds)
{
    unsigned int start = zarvoMailbox.ticks;

    while (zarvoMailbox.ticks - start < milliseconds && !zarvoMailbox.stopRequested)
        ;
}

unsigned int ZarvoMilliseconds(void)
{
    return zarvoMailbox.ticks;
}

int ZarvoStopRequested(void)
{
    return zarvoMailbox.stopRequested != 0;
}
