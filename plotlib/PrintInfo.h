#pragma once
// What a printing pass tells the elements about the page being printed.

struct PrintInfo {
  // The page being printed, from 1.
  unsigned currentPage = 1;
};
