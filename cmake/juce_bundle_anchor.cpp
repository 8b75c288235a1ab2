// Intentionally empty: the JUCE module sources make up this library.
