/* The API a C macro calls on a Zarvo controller. A macro defines
   int main(void); the controller starts it and may ask it to stop. */
#ifndef ZARVO_MACRO_H
#define ZARVO_MACRO_H

#ifdef __cplusplus
extern "C" {
#endif

#define ZARVO_DEBUG_REGISTER_COUNT 8
#define ZARVO_DEBUG_FLOAT_COUNT 8
/* Longer texts are cut to this many characters. */
#define ZARVO_TEXT_MAX 63

/* The loader shows these values; an index outside 0..7 is ignored. */
void ZarvoSetDebugRegister(int index, int value);
void ZarvoSetDebugFloat(int index, float value);

/* Sends one text message to the loader, which shows it as it is: end it
   with a line feed to end its line. */
void ZarvoSendText(const char *text);

/* Waits the given time, or less when the controller asks the macro to stop. */
void ZarvoSleep(unsigned int milliseconds);

/* Milliseconds since the macro started. */
unsigned int ZarvoMilliseconds(void);

/* Non-zero once the controller asks the macro to end; a macro that loops
   tests it and returns from main. */
int ZarvoStopRequested(void);

#ifdef __cplusplus
}
#endif

#endif
