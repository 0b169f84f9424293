#pragma once

namespace suite::host {

// The counters (eventfd) by which one side of the built-in modem tells
// another that something waits: readable while they count.

// A counter, non-blocking and close-on-exec; -1 when the system gives none.
int makeEventCounter();
// Counts one more; false when it could not.
bool addCount(int counter);
// Takes what an event counter or a timer counted, so it is quiet again.
void takeCount(int descriptor);
// Closes a descriptor that is open (not -1) and marks it closed.
void closeDescriptor(int& descriptor);

}  // namespace suite::host
