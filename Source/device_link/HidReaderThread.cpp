#include "device_link/HidReaderThread.h"

HidReaderThread::HidReaderThread (const HidLibraryServices& services, HidNotifier::Library library)
    : juce::Thread ("HIDReader"), notifier (services.makeManager(), std::move (library), services.post, services.sleep),
      timer (services.makeTimer()), post (services.post), writeOutput (services.writeOutput)
{
    timer->onTick = [this] { hid_Tick (this); };
    mfi_SetEventCallback (hid_mfi_callback);
}

HidReaderThread::~HidReaderThread()
{
    timer->stop();
    runningFlag = 0;
    stopThread (2000);
    mfi_SetEventCallback ({});
}

void HidReaderThread::run()
{
    juce::Logger::writeToLog ("HID TH: run() thread started (CFRunLoop only)");
    // Nothing is ever scheduled on this thread, so it sleeps until it is told to
    // stop: stopThread() signals the thread's event, which ends the wait at once.
    while (runningFlag == 1 && ! threadShouldExit())
        wait (-1);
    juce::Logger::writeToLog ("HID TH: run() thread exiting");
}

void HidReaderThread::resetState()
{
    engine.Reset();
    uiPara.fill (0);
    connectionState = 0;
    firstParaFlag = 0;
    reconnectCount = 0;
    juce::Logger::writeToLog ("HID TH: resetState done");
}
