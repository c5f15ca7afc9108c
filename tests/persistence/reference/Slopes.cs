// The save records as C# classes, serialized with the .NET reference BinaryFormatter
// (mono). Used by the interop tests in both directions:
//   mono Slopes.exe write DIR       writes every case to DIR/<case> and its dump to DIR/<case>.txt
//   mono Slopes.exe dump FILE...    reads each file and prints "== <name>" and its dump
// Built twice: as is (public fields, enumeration fields) and with -define:VARIANT
// (private base fields, enumeration fields of the mission records declared int), which
// makes the reference write base-prefixed member names and plain Int32 enumerations.
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

public enum MissionType {
    SurviveDistance = 0, CollectCoins = 1, CollectAnyPowerup = 2, CollectPowerup = 3, SurviveYeti = 4,
    FailYeti = 5, SurviveAlone = 6, SurviveWithBuddies = 7, CollectFollowers = 8, CollectFollowersTotal = 9,
    FailObstacle = 10, DangerAnyObstacle = 11, DangerObstacle = 12, UnlockCharacters = 13, SlalomFlags = 14,
    UseAnyBoost = 15, UseBoost = 16, UseAbility = 17, UseAnyAbility = 18, FreezeMoving = 19, MagnetCoins = 20,
    TreesToCoins = 21, CollectSpecificFollower = 22
}
public enum MissionCompletionType { Cumulative = 0, InOnePlay = 1 }
public enum CharacterAbility { None = 0, CoinMultiplier = 1, DistanceMultiplier = 2, CoinMagnetRadius = 3, ObjectConverter = 4, Freeze = 5 }
public enum ObstacleGroup { OTHER = -1, Tree = 0, Bush = 1, Rock = 2, Fence = 3, SlalomFlag = 4, Skiier = 5, Snowcat = 6 }
public class Boost { public enum BoostId { shield = 0, headstart = 1, scoreMultiplier = 2 } }
public class Powerups { public enum PowerupId { scoreMultiplier = 0, convertToCoins = 1 } }

[Serializable]
public abstract class DataContainer {
#if VARIANT
    private string path;
#else
    public string path;
#endif
    public string Path { get { return path; } set { path = value; } }
}

[Serializable] public class BoolContainer : DataContainer { public bool data; }
[Serializable] public class IntContainer : DataContainer { public int data; }
[Serializable] public class LongContainer : DataContainer { public long data; }
[Serializable] public class StringContainer : DataContainer { public string data; }
[Serializable] public class ListContainer : DataContainer { public List<string> data; }
[Serializable] public class DictionaryContainer : DataContainer { public Dictionary<CharacterAbility, int> data; }
[Serializable] public class LocalHighScoreContainer : DataContainer { public List<long> scores = new List<long>(5); }
[Serializable] public class AudioSettingsContainer : DataContainer { public bool isMutedSFX; public bool isMutedMusic; }
[Serializable] public class InputSelectionContainer : DataContainer { public bool inputSelectionIntorduced; public bool useSlider; }
[Serializable]
public class DailyChallengeContainer : DataContainer {
    public long lastSaved; public int randomRoot = -1; public string lastWord; public int cumulativeCount; public int currentLetterCount;
}

#if VARIANT
[Serializable]
public class MissionShellDataContainer : DataContainer {
    public int index = -1; public int missionType;
    public MissionType MissionTypeValue { get { return (MissionType)missionType; } set { missionType = (int)value; } }
}
[Serializable]
public class MissionDataContainer : DataContainer {
    private int type; private int completionType; private int requiredCount; private int count; private bool isAchievement;
    public MissionType Type { get { return (MissionType)type; } set { type = (int)value; } }
    public MissionCompletionType CompletionType { get { return (MissionCompletionType)completionType; } set { completionType = (int)value; } }
    public int RequiredCount { get { return requiredCount; } set { requiredCount = value; } }
    public int Count { get { return count; } set { count = value; } }
    public bool IsAchievement { get { return isAchievement; } set { isAchievement = value; } }
}
#else
[Serializable]
public class MissionShellDataContainer : DataContainer {
    public int index = -1; public MissionType missionType;
    public MissionType MissionTypeValue { get { return missionType; } set { missionType = value; } }
}
[Serializable]
public class MissionDataContainer : DataContainer {
    public MissionType type; public MissionCompletionType completionType; public int requiredCount; public int count; public bool isAchievement;
    public MissionType Type { get { return type; } set { type = value; } }
    public MissionCompletionType CompletionType { get { return completionType; } set { completionType = value; } }
    public int RequiredCount { get { return requiredCount; } set { requiredCount = value; } }
    public int Count { get { return count; } set { count = value; } }
    public bool IsAchievement { get { return isAchievement; } set { isAchievement = value; } }
}
#endif
[Serializable] public class MissionDataContainerAbility : MissionDataContainer { public CharacterAbility ability; }
[Serializable] public class MissionDataContainerBoost : MissionDataContainer { public Boost.BoostId boost; }
[Serializable] public class MissionDataContainerObstacle : MissionDataContainer { public ObstacleGroup obstacle; }
[Serializable] public class MissionDataContainerPowerup : MissionDataContainer { public Powerups.PowerupId powerup; }

public static class Program {
    static T Named<T>(string name, T record) where T : DataContainer { record.Path = name; return record; }

    static List<string> Texts(int capacity, params string[] items) {
        var list = new List<string>(capacity);
        list.AddRange(items);
        return list;
    }
    static List<long> Longs(int capacity, params long[] items) {
        var list = new List<long>(capacity);
        list.AddRange(items);
        return list;
    }
    static T Mission<T>(T m, MissionType type, MissionCompletionType completion, int required, int count, bool achievement)
        where T : MissionDataContainer {
        m.Type = type; m.CompletionType = completion; m.RequiredCount = required; m.Count = count; m.IsAchievement = achievement;
        return m;
    }

    // Keep in step with the case table of the C++ interop test.
    static List<DataContainer> Cases() {
        var cases = new List<DataContainer>();
        cases.Add(Named("bool_true", new BoolContainer { data = true }));
        cases.Add(Named("int_max", new IntContainer { data = int.MaxValue }));
        cases.Add(Named("int_negative", new IntContainer { data = -42 }));
        cases.Add(Named("long_min", new LongContainer { data = long.MinValue }));
        cases.Add(Named("long_big", new LongContainer { data = 1234567890123456789L }));
        cases.Add(Named("string_unicode", new StringContainer { data = "Ping\u00fcino \u2744 \u96ea \U0001F427" }));
        cases.Add(Named("string_null", new StringContainer { data = null }));
        string repeated = "string_repeated";
        cases.Add(new StringContainer { data = repeated, Path = repeated });
        string fox = "Fox";
        cases.Add(Named("list_spare1", new ListContainer { data = Texts(4, fox, "Bear", fox) }));
        cases.Add(Named("list_spare7", new ListContainer { data = Texts(9, "\u00d6wl", "\u00dcnicorn \u00e9t\u00e9") }));
        cases.Add(Named("list_spare300", new ListContainer { data = Texts(305, "Penguin", null, "Yak", "", "Ibex") }));
        cases.Add(Named("list_empty", new ListContainer { data = new List<string>() }));
        cases.Add(Named("list_null", new ListContainer { data = null }));
        var full = new Dictionary<CharacterAbility, int>();
        full[CharacterAbility.CoinMultiplier] = 3;
        full[CharacterAbility.DistanceMultiplier] = 5;
        full[CharacterAbility.CoinMagnetRadius] = 0;
        full[CharacterAbility.ObjectConverter] = 2;
        full[CharacterAbility.Freeze] = 7;
        full[CharacterAbility.None] = -1;
        cases.Add(Named("dict_full", new DictionaryContainer { data = full }));
        cases.Add(Named("dict_empty", new DictionaryContainer { data = new Dictionary<CharacterAbility, int>() }));
        var cleared = new Dictionary<CharacterAbility, int>();
        cleared[CharacterAbility.Freeze] = 1;
        cleared.Clear();
        cases.Add(Named("dict_cleared", new DictionaryContainer { data = cleared }));
        cases.Add(Named("dict_null", new DictionaryContainer { data = null }));
        cases.Add(Named("localhi_new", new LocalHighScoreContainer()));
        cases.Add(Named("localhi_spare1", new LocalHighScoreContainer { scores = Longs(5, 9000, 4500, 120, 7) }));
        cases.Add(Named("localhi_spare7", new LocalHighScoreContainer { scores = Longs(12, long.MaxValue, 1, 0, -1, long.MinValue) }));
        cases.Add(Named("localhi_spare300", new LocalHighScoreContainer { scores = Longs(302, 77, 66) }));
        cases.Add(Named("sound", new AudioSettingsContainer { isMutedSFX = true, isMutedMusic = false }));
        cases.Add(Named("input", new InputSelectionContainer { inputSelectionIntorduced = true, useSlider = true }));
        cases.Add(Named("daily", new DailyChallengeContainer {
            lastSaved = 638412345678901234L, randomRoot = 987654, lastWord = "SKI\u00c9", cumulativeCount = 3, currentLetterCount = 2 }));
        cases.Add(Named("daily_new", new DailyChallengeContainer()));
        string daily = "daily_repeated";
        cases.Add(new DailyChallengeContainer { lastWord = daily, Path = daily, randomRoot = int.MinValue });
        cases.Add(Named("shell", new MissionShellDataContainer { index = 4, MissionTypeValue = MissionType.UseBoost }));
        cases.Add(Named("shell_new", new MissionShellDataContainer()));
        cases.Add(Named("mission", Mission(new MissionDataContainer(), MissionType.CollectCoins, MissionCompletionType.InOnePlay, 500, 123, true)));
        cases.Add(Named("mission_new", new MissionDataContainer()));
        var ability = Mission(new MissionDataContainerAbility(), MissionType.CollectSpecificFollower, MissionCompletionType.Cumulative, 3, 1, false);
        ability.ability = CharacterAbility.Freeze;
        cases.Add(Named("mission_ability", ability));
        var boost = Mission(new MissionDataContainerBoost(), MissionType.UseBoost, MissionCompletionType.Cumulative, 2, 2, false);
        boost.boost = Boost.BoostId.headstart;
        cases.Add(Named("mission_boost", boost));
        var obstacle = Mission(new MissionDataContainerObstacle(), MissionType.FailObstacle, MissionCompletionType.InOnePlay, 1, 0, false);
        obstacle.obstacle = ObstacleGroup.OTHER;
        cases.Add(Named("mission_obstacle", obstacle));
        var rock = Mission(new MissionDataContainerObstacle(), MissionType.DangerObstacle, MissionCompletionType.Cumulative, 25, 24, true);
        rock.obstacle = ObstacleGroup.Snowcat;
        cases.Add(Named("mission_obstacle_snowcat", rock));
        var powerup = Mission(new MissionDataContainerPowerup(), MissionType.CollectPowerup, MissionCompletionType.Cumulative, 10, 3, false);
        powerup.powerup = Powerups.PowerupId.convertToCoins;
        cases.Add(Named("mission_powerup", powerup));
        return cases;
    }

    static void Text(StringBuilder sb, string s) {
        if (s == null) { sb.Append("null"); return; }
        sb.Append('"');
        foreach (byte b in Encoding.UTF8.GetBytes(s)) {
            if (b >= 0x20 && b < 0x7f && b != (byte)'"' && b != (byte)'\\') sb.Append((char)b);
            else sb.AppendFormat("\\x{0:x2}", b);
        }
        sb.Append('"');
    }

    static void Value(StringBuilder sb, object v) {
        if (v == null) { sb.Append("null"); return; }
        if (v is bool) { sb.Append((bool)v ? "true" : "false"); return; }
        if (v is string) { Text(sb, (string)v); return; }
        if (v is Enum) { sb.Append(Convert.ToInt64(v)); return; }
        if (v is int || v is long) { sb.Append(Convert.ToInt64(v)); return; }
        var texts = v as List<string>;
        if (texts != null) {
            sb.Append('[');
            for (int i = 0; i < texts.Count; ++i) { if (i > 0) sb.Append(", "); Text(sb, texts[i]); }
            sb.Append(']');
            return;
        }
        var longs = v as List<long>;
        if (longs != null) {
            sb.Append('[');
            for (int i = 0; i < longs.Count; ++i) { if (i > 0) sb.Append(", "); sb.Append(longs[i]); }
            sb.Append(']');
            return;
        }
        var map = v as Dictionary<CharacterAbility, int>;
        if (map != null) {
            var keys = new List<CharacterAbility>(map.Keys);
            keys.Sort();
            sb.Append('{');
            for (int i = 0; i < keys.Count; ++i) {
                if (i > 0) sb.Append(", ");
                sb.Append((int)keys[i]).Append(": ").Append(map[keys[i]]);
            }
            sb.Append('}');
            return;
        }
        throw new InvalidOperationException("no dump form for " + v.GetType());
    }

    // One line per stored member, in the serializer's own member order.
    static string Dump(object record) {
        var sb = new StringBuilder();
        sb.Append("class ").Append(record.GetType().Name).Append('\n');
        MemberInfo[] members = FormatterServices.GetSerializableMembers(record.GetType());
        object[] values = FormatterServices.GetObjectData(record, members);
        for (int i = 0; i < members.Length; ++i) {
            string name = members[i].Name;
            int plus = name.LastIndexOf('+');
            if (plus >= 0) name = name.Substring(plus + 1);
            sb.Append(name).Append(": ");
            Value(sb, values[i]);
            sb.Append('\n');
        }
        return sb.ToString();
    }

    static int Main(string[] args) {
        var formatter = new BinaryFormatter();
        if (args.Length == 2 && args[0] == "write") {
            foreach (DataContainer record in Cases()) {
                string file = System.IO.Path.Combine(args[1], record.Path);
                using (var stream = File.Create(file)) formatter.Serialize(stream, record);
                File.WriteAllText(file + ".txt", Dump(record), new UTF8Encoding(false));
            }
            return 0;
        }
        if (args.Length >= 1 && args[0] == "dump") {
            var output = new StringBuilder();
            int failures = 0;
            for (int i = 1; i < args.Length; ++i) {
                output.Append("== ").Append(System.IO.Path.GetFileName(args[i])).Append('\n');
                try {
                    using (var stream = File.OpenRead(args[i])) output.Append(Dump(formatter.Deserialize(stream)));
                } catch (Exception e) {
                    output.Append("error ").Append(e.GetType().Name).Append(": ").Append(e.Message.Replace('\n', ' ')).Append('\n');
                    ++failures;
                }
            }
            var stdout = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
            stdout.Write(output.ToString());
            stdout.Flush();
            return failures == 0 ? 0 : 1;
        }
        Console.Error.WriteLine("usage: Slopes.exe write DIR | dump FILE...");
        return 2;
    }
}
