// Own objects and areas kept in the P-list and sent on their own schedule.
#pragma once

// Sends P-list entry `index` at once as a live object (the NETCON cycle).
void transmitObjectNow(int index);
// The object pass of the scheduler: called once per P-list entry with its column-18 character;
// sends own objects that are due and lowers objectsDue to the earliest one.
void transmitObject(int index, char type);
