/*
 * Puts only the calling thread under SCHED_FIFO, turning any pthread error into false.
 */
#include "platform/realtime.h"

#include <pthread.h>
#include <sched.h>

namespace tanvo::platform {

bool RequestRealTimePriority(int priority)
{
    sched_param param{};
    param.sched_priority = priority;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

}  // namespace tanvo::platform
