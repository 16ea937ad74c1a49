// The start-up load of the save file. A file that cannot be read must not stop the game, nor
// be lost: the game goes on with the record it has (the first-launch values), says once on
// stderr what is wrong with which file, and keeps the file aside as "savedata.json.bad".
#pragma once

namespace snowlark {

class SaveData;

class SaveFileRecovery {
 public:
  static void LoadAtStartup(SaveData& saveData);
};

}  // namespace snowlark
