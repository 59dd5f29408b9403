#pragma once
// The dance show's three music tracks: whole pieces (a boogie, a salsa and a
// disco number) of about a minute each, which the show loops.
namespace hv {
void addDanceMusic();
}
