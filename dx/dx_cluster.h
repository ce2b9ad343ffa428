// The DX cluster mode. Called by the housekeeping pass.
#pragma once

void dxIdleStep();  // the idle step after 6 s without a TNC line
