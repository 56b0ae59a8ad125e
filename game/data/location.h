#pragma once
// The room numbers, on their own so that records which only name a room (cosmetics, events,
// saved progress) need not see the room record. Reached as LocationContext::Location.

namespace com::ostrevan::data {

enum class Location : int {
  NONE = 0,
  HOTSPRINGS = 1,
  BISTRO = 2,
  COUNTRY_CROSSING = 3,
  BAYOU = 4,
  DISCO = 5,
  PLAZA_NUEVA = 6,
  HOPS_AND_BARREL = 7,
  CLUB_VELVET = 8,
  LAVOS = 9,
  HALLOWEEN_2018 = 10,
  THANKSGIVING_2018 = 11,
  CHRISTMAS_2018 = 12,
  ROAD_TRIP = 13,
  WILD_WEST = 14,
  BINGO_ACADEMY = 15,
  BIG_CITY = 16,
  KALAHARI = 17,
  SPACE = 18,
  CASTLE_LUNA = 19,
  MYTHOS = 20,
  BLAZE = 21,
  AVALON = 22,
  THE_MOOR = 23,
  FAIRY_FOREST = 24,
  TEA_PARTY = 25,
  NEON_TOKYO = 26,
  SECRET_AGENT = 27,
  DOWNLOADED_LEVEL_19 = 28,
  DOWNLOADED_LEVEL_20 = 29,
  DOWNLOADED_LEVEL_21 = 30,
  DOWNLOADED_LEVEL_22 = 31,
  DOWNLOADED_LEVEL_23 = 32,
  DOWNLOADED_LEVEL_24 = 33,
  DOWNLOADED_LEVEL_25 = 34,
  DOWNLOADED_LEVEL_26 = 35,
  DOWNLOADED_LEVEL_27 = 36,
  DOWNLOADED_LEVEL_28 = 37,
  DOWNLOADED_LEVEL_29 = 38,
};

}  // namespace com::ostrevan::data
